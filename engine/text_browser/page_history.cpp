#include "engine/text_browser/page_history.h"

#include <algorithm>

void PageHistory::PushPageHistory(const PAGE_INFO& page) {
  entries_.erase(std::ranges::find(entries_, EntryOf(page)), entries_.end());
  entries_.push_back(EntryOf(page));
}

std::optional<uint16_t> PageHistory::FindPreviousPage(const PAGE_INFO& page) const {
  const auto entry = std::ranges::find(entries_, EntryOf(page));
  if (entry == entries_.end() || entry == entries_.begin()) return std::nullopt;
  const auto previous = std::ranges::find(gPageTable, entry[-1], EntryOf);
  if (previous == gPageTable.end()) return std::nullopt;
  return previous->PageId;
}
