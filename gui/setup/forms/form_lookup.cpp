#include "gui/setup/forms/form_lookup.h"

#include <algorithm>

#include "generated/form_ids.h"

PAGE_INFO* FindSetupPageByFormId(EFI_FORM_ID form_id) {
  return FindPageByFormsetAndForm(kSetupFormsetGuid, form_id);
}

bool IsSetupPage(const PAGE_INFO& page) {
  return page.IsLive() && GetFormsetGuid(page) == kSetupFormsetGuid;
}

bool IsSetupForm(const PAGE_INFO& page, EFI_FORM_ID form_id) {
  return page.FormId == form_id && IsSetupPage(page);
}

bool IsOnSetupForm(const CONTROL_INFO& control, EFI_FORM_ID form_id) {
  const PAGE_INFO* page = GetPageInfo(control.PageId);
  return page != nullptr && IsSetupForm(*page, form_id);
}

PAGE_INFO* FindParentPage(const PAGE_INFO& page) {
  PAGE_INFO* parent = GetPageInfo(page.ParentPageId);
  const bool is_page = parent != nullptr && parent != &page && parent->IsLive();
  return is_page && !IsSetupForm(*parent, kFormRoot) ? parent : nullptr;
}

std::vector<const PAGE_INFO*> GetPagePath(const PAGE_INFO& page) {
  std::vector<const PAGE_INFO*> path;
  // Another driver's forms may lead to one another in a circle.
  for (const PAGE_INFO* step = &page; step != nullptr && std::ranges::count(path, step) == 0;
       step = FindParentPage(*step)) {
    path.insert(path.begin(), step);
  }
  return path;
}

std::vector<PAGE_INFO*> FindTopLevelPages() {
  std::vector<PAGE_INFO*> listed;
  std::vector<PAGE_INFO*> unlisted;
  for (PAGE_INFO& page : gPageTable) {
    if (!page.IsLive() || FindParentPage(page) != nullptr) continue;
    if (IsSetupForm(page, kFormRoot) || IsSetupForm(page, kFormHidden)) continue;
    (page.Has(PAGE_FLAG_UNLISTED | PAGE_FLAG_DRIVER_FORM) ? unlisted : listed).push_back(&page);
  }
  // When a driver shows only its own forms, there is no page that would list them.
  return listed.empty() ? unlisted : listed;
}
