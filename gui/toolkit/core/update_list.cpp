/*
 * Queues listeners by weak reference, once each until served, and drains the queue in rounds until
 * no update asks again.
 */
#include "gui/toolkit/core/update_list.h"

#include <vector>

namespace {

std::vector<Weak<CUpdateListener>> gRequested;

}  // namespace

void CUpdateListener::RequestUpdate() {
  if (!std::exchange(requested_, true)) gRequested.emplace_back(this);
}

void CUpdateList::Flush() {
  while (!gRequested.empty()) {
    for (const Weak<CUpdateListener>& request : std::exchange(gRequested, {})) {
      const Ref<CUpdateListener> listener = request.Get();
      if (!listener) continue;
      // Cleared before the call, so that the update can queue itself again.
      listener->requested_ = false;
      listener->on_update_();
    }
  }
}

bool CUpdateList::IsPending() {
  return !gRequested.empty();
}
