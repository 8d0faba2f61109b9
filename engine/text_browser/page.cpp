#include "engine/text_browser/page.h"

#include <algorithm>

#include "engine/data/setup_data.h"
#include "engine/library/hii.h"
#include "generated/strings.h"

namespace {

const FRAME_LAYOUT& LayoutOf(FRAME_KIND kind) {
  return *std::ranges::find(gFrameLayout, kind, &FRAME_LAYOUT::Kind);
}

}  // namespace

BROWSER_PAGE::BROWSER_PAGE(const PAGE_INFO& info)
    : info_(info),
      main_(LayoutOf(FRAME_KIND::Main), info),
      title_(LayoutOf(FRAME_KIND::Title)),
      help_(LayoutOf(FRAME_KIND::Help)),
      navigation_help_(LayoutOf(FRAME_KIND::NavigationHelp)),
      tabs_(LayoutOf(FRAME_KIND::Tabs), info.PageId),
      status_(LayoutOf(FRAME_KIND::Status)) {
  if (info.TitleLineId != 0) {
    title_.SetFrameText(info.HiiHandle, info.TitleLineId);
  } else {
    title_.SetFrameText(gHiiHandle, gSetupTitleInfo.TitleId);
  }
  navigation_help_.SetFrameText(gHiiHandle, STR_NAVIGATION_HELP);
  status_.SetFrameText(gHiiHandle, STR_VERSION_LINE);
}

bool BROWSER_PAGE::IsControlEditActive() const {
  const CONTROL* focused = main_.FocusedControl();
  return focused != nullptr && focused->EditActive();
}

EFI_STATUS BROWSER_PAGE::Draw() {
  // Drawing the list may move the focus, so its help is looked up afterwards.
  main_.Draw();
  if (IsControlEditActive()) return EFI_SUCCESS;
  UpdateHelpText();
  for (BROWSER_FRAME* frame : frames_) {
    if (frame != &main_) frame->Draw();
  }
  return EFI_SUCCESS;
}

EFI_STATUS BROWSER_PAGE::HandleAction(INPUT_ACTION& action) {
  for (BROWSER_FRAME* frame : frames_) {
    if (!EFI_ERROR(frame->HandleAction(action))) return EFI_SUCCESS;
  }
  // No key leads out of a modal form.
  if (info_.Has(PAGE_FLAG_MODAL) && action.IsKey()) action.ClearInputAction();
  return EFI_UNSUPPORTED;
}

void BROWSER_PAGE::UpdateHelpText() {
  if (const CONTROL* focused = main_.FocusedControl()) {
    help_.SetFrameText(focused->Info().HiiHandle, focused->Info().HelpId);
  } else {
    help_.SetFrameText(gHiiHandle, STR_EMPTY);
  }
}
