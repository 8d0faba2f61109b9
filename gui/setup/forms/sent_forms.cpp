#include "gui/setup/forms/sent_forms.h"

#include <vector>

#include "engine/data/setup_tables.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/form_changes.h"
#include "engine/forms/formsets.h"
#include "engine/front_end.h"
#include "gui/setup/forms/form_pages.h"
#include "gui/toolkit/core/desktop.h"
#include "platform/support/scope.h"

namespace {

struct SentForm {
  std::vector<EFI_HII_HANDLE> Handles;
  bool Leaving = false;
};

// Sent forms nest, as their drivers' callbacks do; the innermost is last.
std::vector<SentForm*> gSentForms;

const PAGE_INFO* FindSentPage(std::span<const EFI_HII_HANDLE> handles, EFI_FORM_ID form) {
  for (const EFI_HII_HANDLE handle : handles) {
    for (const PAGE_INFO& page : gPageTable) {
      if (page.HiiHandle == handle && (form == 0 || page.FormId == form)) return &page;
    }
  }
  return nullptr;
}

bool IsOnSentForm(const SentForm& sent) {
  const PAGE_INFO* page = GetPageInfo(gCurrentPageId);
  return page != nullptr && page->IsLive() && std::ranges::count(sent.Handles, page->HiiHandle) != 0;
}

// The driver that sends the forms has just published them, so they may not be in the tables yet.
void CatchUp(CDesktop& desktop, const SentForm& sent) {
  ProcessPackageNotificationsOf(sent.Handles);
  desktop.RunDeferredPageRefresh();
}

}  // namespace

EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE> handles, EFI_FORM_ID form) {
  CDesktop& desktop = CDesktop::GetInstance();
  SentForm sent{.Handles = {handles.begin(), handles.end()}};
  const size_t sent_before = gSentFormsets.size();
  gSentFormsets.insert(gSentFormsets.end(), handles.begin(), handles.end());
  const ScopeExit unsent([sent_before] { gSentFormsets.resize(sent_before); });
  CatchUp(desktop, sent);
  const PAGE_INFO* page = FindSentPage(sent.Handles, form);
  if (page == nullptr) return EFI_NOT_FOUND;

  const uint32_t return_page = gCurrentPageId;
  const Weak focus(desktop.GetFocusChain().FindItem(FocusDirection::Current));
  gSentForms.push_back(&sent);
  const ScopeExit forget([] { gSentForms.pop_back(); });
  OpenFormPage(page->PageId);
  while (!sent.Leaving && !desktop.IsQuitting() && IsOnSentForm(sent)) {
    desktop.RunModalPass();
    CatchUp(desktop, sent);
  }
  desktop.ReturnScreenToDriver();
  if (desktop.IsQuitting()) return EFI_SUCCESS;
  OpenFormPage(return_page);
  if (focus) desktop.SetFocus(focus.Get());
  return EFI_SUCCESS;
}

bool LeaveSentForm(bool apply) {
  if (gSentForms.empty() || !IsOnSentForm(*gSentForms.back())) return false;
  if (apply) ApplyFormChanges(gCurrentPageId);
  gSentForms.back()->Leaving = true;
  return true;
}
