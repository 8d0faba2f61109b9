#include "gui/toolkit/core/ref.h"

void RefCounted::Release() {
  if (--references_ != 0) return;
  // A destructor that briefly refers to its own object must not destroy it again.
  references_ = 1;
  while (observers_ != nullptr) observers_->Watch(nullptr);
  delete this;
}

void WeakLink::Watch(RefCounted* object) {
  if (object == object_) return;
  if (object_ != nullptr) {
    WeakLink** link = &object_->observers_;
    while (*link != this) link = &(*link)->next_;
    *link = next_;
  }
  object_ = object;
  next_ = object != nullptr ? std::exchange(object->observers_, this) : nullptr;
}
