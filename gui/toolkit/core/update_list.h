// Work that is put off to the end of the loop's pass, so that a burst of changes causes it once.
#pragma once

#include <functional>

#include "gui/toolkit/core/ref.h"

class CUpdateListener : public RefCounted {
 public:
  explicit CUpdateListener(std::function<void()> on_update) : on_update_(std::move(on_update)) {}

  void RequestUpdate();

 private:
  friend class CUpdateList;

  std::function<void()> on_update_;
  bool requested_ = false;
};

class CUpdateList {
 public:
  // Also serves the requests that the updates themselves make.
  static void Flush();
  static bool IsPending();
};
