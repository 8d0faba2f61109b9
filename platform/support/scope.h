// Undoing something at the end of a scope, on every way out.
#pragma once

#include <utility>

// Gives a variable a value until the end of the scope.
template <typename T>
class ScopedValue {
 public:
  template <typename U>
  ScopedValue(T& variable, U&& value)
      : variable_(variable), previous_(std::exchange(variable, std::forward<U>(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(previous_); }

 private:
  T& variable_;
  T previous_;
};

template <typename Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { action_(); }

 private:
  Action action_;
};
