#include "engine/text_browser/application.h"

#include "engine/forms/dynamic_formsets.h"
#include "engine/save_flow/save_and_discard.h"
#include "engine/text/hot_key_table.h"
#include "engine/text_browser/click_areas.h"

std::unique_ptr<BROWSER_APPLICATION> gBrowserApplication;

BROWSER_APPLICATION::BROWSER_APPLICATION() {
  BuildPages();
  AddVariableCacheListener(*this);
}

BROWSER_APPLICATION::~BROWSER_APPLICATION() {
  RemoveVariableCacheListener(*this);
}

void BROWSER_APPLICATION::OnValuesReplaced() {
  BROWSER_PAGE* page = CurrentPage();
  if (page != nullptr && page->IsControlEditActive()) page->Main().FocusedControl()->EndEdit();
  PageChanged = true;
}

void BROWSER_APPLICATION::OpenTab(uint16_t page_id) {
  if (FindPage(page_id) == nullptr) return;
  ShowPage(page_id, Navigation::Tab);
  history_.Clear();
}

void BROWSER_APPLICATION::OpenSubmenu(uint16_t page_id, EFI_QUESTION_ID question_id) {
  BROWSER_PAGE* page = FindPage(page_id);
  if (page == nullptr) return;
  ShowPage(page_id, Navigation::Submenu);
  if (question_id != 0) page->Main().FocusQuestion(question_id);
}

void BROWSER_APPLICATION::LeavePage() {
  BROWSER_PAGE* page = CurrentPage();
  if (page == nullptr || page->Info().ParentPageId == kRootPageId) {
    ExitRequest = ExitWithoutSaving();
  } else if (!EFI_ERROR(GoBack(*page))) {
    RememberMoveFrom(page->Info().PageId);
  }
}

EFI_STATUS BROWSER_APPLICATION::Draw() {
  RebuildStalePages();
  BROWSER_PAGE* page = CurrentPage();
  if (page == nullptr) return EFI_NOT_FOUND;
  if (std::exchange(RedrawAll, false)) ClearScreen();
  PageChanged = false;
  NavigationKind = Navigation::None;
  return page->Draw();
}

EFI_STATUS BROWSER_APPLICATION::HandlePageAction(INPUT_ACTION& action) {
  BROWSER_PAGE* page = CurrentPage();
  if (page == nullptr) return EFI_ABORTED;
  const uint16_t page_id = current_page_;
  EFI_STATUS status = page->HandleAction(action);
  if (EFI_ERROR(status) && action.Code() == ACTION_ESCAPE && !IsModalPage(page_id)) status = GoBack(*page);

  if (ArePackageNotificationsPending() && !page->IsControlEditActive()) {
    ProcessPackageNotifications();
    InvalidatePages();
    status = EFI_SUCCESS;
  }
  RebuildStalePages();
  if (!EFI_ERROR(status)) RememberMoveFrom(page_id);
  return status;
}

EFI_STATUS BROWSER_APPLICATION::HandleAction(INPUT_ACTION& action) {
  if (action.IsMouse()) return HandleClickAreaAction(*this, action);
  if (!action.IsKey()) return EFI_UNSUPPORTED;
  if (!IsSetupHotKey(action.Key)) return IsSilentKey(action.Key) ? EFI_SUCCESS : EFI_UNSUPPORTED;
  DispatchHotKey(action.Key);
  action.ClearInputAction();
  return EFI_SUCCESS;
}

void BROWSER_APPLICATION::BuildPages() {
  pages_.clear();
  for (const PAGE_INFO& page : gPageTable)
    pages_.push_back(page.IsLive() ? std::make_unique<BROWSER_PAGE>(page) : nullptr);
}

void BROWSER_APPLICATION::RebuildStalePages() {
  if (!std::exchange(pages_are_stale_, false)) return;
  const CONTROL* focused = CurrentPage() != nullptr ? CurrentPage()->Main().FocusedControl() : nullptr;
  const EFI_QUESTION_ID question_id = focused != nullptr ? focused->Info().QuestionId : 0;
  BuildPages();
  OpenSubmenu(current_page_, question_id);

  // The user's form may have been withdrawn.
  for (uint16_t page_id = 0; CurrentPage() == nullptr && page_id < pages_.size(); ++page_id) {
    if (gPageTable[page_id].ParentPageId == kRootPageId && !gPageTable[page_id].Has(PAGE_FLAG_UNLISTED))
      OpenTab(page_id);
  }
}

void BROWSER_APPLICATION::ShowPage(uint16_t page_id, Navigation navigation) {
  current_page_ = page_id;
  PageChanged = true;
  NavigationKind = navigation;
}

EFI_STATUS BROWSER_APPLICATION::GoBack(BROWSER_PAGE& page) {
  const PAGE_INFO& info = page.Info();
  const auto previous = history_.FindPreviousPage(info);
  if (info.ParentPageId == info.PageId) return EFI_UNSUPPORTED;
  if (info.ParentPageId == kRootPageId && !previous) return EFI_NOT_FOUND;
  if (CheckInconsistentConditions(info)) return EFI_SUCCESS;
  page.Main().Rewind();
  OpenSubmenu(previous.value_or(info.ParentPageId));
  return EFI_SUCCESS;
}

void BROWSER_APPLICATION::RememberMoveFrom(uint16_t page_id) {
  if (current_page_ != page_id && CurrentPage() != nullptr) history_.PushPageHistory(CurrentPage()->Info());
}
