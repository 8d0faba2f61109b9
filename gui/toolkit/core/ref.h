// Strong and weak references. Handlers rebuild pages in the middle of dispatch, so whoever calls out to one
// holds a Ref across the call, and whoever only remembers a view holds a Weak.
#pragma once

#include <cstdint>
#include <utility>

class RefCounted {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void AddRef() { ++references_; }
  void Release();

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  friend class WeakLink;

  uint32_t references_ = 0;
  class WeakLink* observers_ = nullptr;
};

template <typename Object>
class Ref {
 public:
  Ref(Object* object = nullptr) : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~Ref() {
    if (object_ != nullptr) object_->Release();
  }
  Ref& operator=(Ref other) {
    std::swap(object_, other.object_);
    return *this;
  }

  Object* Get() const { return object_; }
  Object* operator->() const { return object_; }
  Object& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  Object* object_;
};

// A member of the list of weak references to one object.
class WeakLink {
 protected:
  explicit WeakLink(RefCounted* object) { Watch(object); }
  WeakLink(const WeakLink& other) : WeakLink(other.object_) {}
  ~WeakLink() { Watch(nullptr); }
  WeakLink& operator=(const WeakLink& other) {
    if (this != &other) Watch(other.object_);
    return *this;
  }

  RefCounted* object_ = nullptr;

 private:
  friend class RefCounted;

  void Watch(RefCounted* object);

  WeakLink* next_ = nullptr;
};

// Turns null just before its object is destroyed.
template <typename Object>
class Weak : private WeakLink {
 public:
  Weak(Object* object = nullptr) : WeakLink(object) {}

  Object* Get() const { return static_cast<Object*>(object_); }
  Object* operator->() const { return Get(); }
  explicit operator bool() const { return object_ != nullptr; }
};
