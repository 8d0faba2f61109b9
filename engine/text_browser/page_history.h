// The forms through which the user came to the one shown. They are kept by name, which outlasts a page.
#pragma once

#include "engine/data/setup_tables.h"

class PageHistory {
 public:
  // Coming back to a form forgets those visited since.
  void PushPageHistory(const PAGE_INFO& page);

  // The page visited before that one, if it is still there.
  std::optional<uint16_t> FindPreviousPage(const PAGE_INFO& page) const;

  void Clear() { entries_.clear(); }

 private:
  struct PAGE_HISTORY_ENTRY {
    EFI_HII_HANDLE HiiHandle;
    EFI_FORM_ID FormId;

    friend bool operator==(const PAGE_HISTORY_ENTRY&, const PAGE_HISTORY_ENTRY&) = default;
  };

  static PAGE_HISTORY_ENTRY EntryOf(const PAGE_INFO& page) { return {page.HiiHandle, page.FormId}; }

  std::vector<PAGE_HISTORY_ENTRY> entries_;
};
