#include "engine/text_browser/click_areas.h"

#include "engine/hooks.h"
#include "engine/save_flow/save_and_discard.h"
#include "engine/text/message_text.h"
#include "engine/text_browser/application.h"
#include "engine/text_browser/browser_services.h"
#include "engine/variables/defaults.h"

namespace {

// The lines of STR_NAVIGATION_HELP that do something.
enum NavigationLine : size_t {
  kGeneralHelpLine = 4,
  kPreviousValuesLine,
  kOptimizedDefaultsLine,
  kSaveAndExitLine,
  kExitLine,
};

// The bounds are inclusive. `line` counts from the area's top.
struct CLICK_AREA_ENTRY {
  uint32_t Left;
  uint32_t Top;
  uint32_t Right;
  uint32_t Bottom;
  void (*Callback)(BROWSER_APPLICATION& application, const INPUT_ACTION& action, size_t line);

  bool Contains(const MOUSE_REPORT& mouse) const {
    return mouse.Column >= Left && mouse.Column <= Right && mouse.Row >= Top && mouse.Row <= Bottom;
  }
};

void OnMainAreaClick(BROWSER_APPLICATION& application, const INPUT_ACTION& action, size_t) {
  if (action.Mouse.Event == MouseEvent::RightClick) application.ExitRequest = ExitWithoutSaving();
}

void OnNavigationHelpClick(BROWSER_APPLICATION& application, const INPUT_ACTION& action, size_t line) {
  if (action.Code() != ACTION_MOUSE_CLICK && action.Code() != ACTION_SELECT) return;
  switch (line) {
    case kGeneralHelpLine:
      ShowTextMessageBox(gMessageTexts[MSG_GENERAL_HELP], MESSAGE_BOX_OK | MESSAGE_BOX_ALIGN_LEFT);
      break;
    case kPreviousValuesLine:
      DiscardChanges(true);
      break;
    case kOptimizedDefaultsLine:
      CallHookWithTwoArgs(HOOK_LOAD_OPTIMAL_DEFAULTS, gBootManagerServices.LoadDefaultsHook,
                          gStdDefaultsCache, &gMessageTexts[MSG_LOAD_OPTIMIZED_DEFAULTS]);
      break;
    case kSaveAndExitLine:
      application.ExitRequest =
          SaveChanges(&gMessageTexts[MSG_SAVE_AND_EXIT], GetPageInfo(application.CurrentPageId()));
      if (application.ExitRequest) gChangesSaved = true;
      break;
    case kExitLine:
      application.LeavePage();
      break;
    default:
      break;
  }
}

// The list, the help and the navigation help.
constexpr CLICK_AREA_ENTRY kLargeScreenAreas[] = {
    {1, 3, 65, 29, OnMainAreaClick},
    {67, 3, 99, 14, nullptr},
    {67, 16, 99, 29, OnNavigationHelpClick},
};
constexpr CLICK_AREA_ENTRY kSmallScreenAreas[] = {
    {1, 3, 52, 21, OnMainAreaClick},
    {54, 3, 78, 11, nullptr},
    {54, 13, 78, 21, OnNavigationHelpClick},
};

std::span<const CLICK_AREA_ENTRY> AreasOfScreen() {
  if (gScreenColumns == kLargeScreenColumns && gScreenRows == kLargeScreenRows) return kLargeScreenAreas;
  if (gScreenColumns == kSmallScreenColumns && gScreenRows == kSmallScreenRows) return kSmallScreenAreas;
  return {};
}

}  // namespace

EFI_STATUS HandleClickAreaAction(BROWSER_APPLICATION& application, INPUT_ACTION& action) {
  if (application.CurrentPage() == nullptr || IsModalPage(application.CurrentPageId()))
    return EFI_UNSUPPORTED;
  for (const CLICK_AREA_ENTRY& area : AreasOfScreen()) {
    if (!area.Contains(action.Mouse)) continue;
    if (area.Callback != nullptr) area.Callback(application, action, action.Mouse.Row - area.Top);
    action.ClearInputAction();
    return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}
