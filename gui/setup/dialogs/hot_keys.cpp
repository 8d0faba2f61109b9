// The function keys that save, discard, load defaults and give help.
#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_handlers.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/change_review.h"
#include "gui/setup/dialogs/confirm_actions.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/forms/form_pages.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/advanced_frame.h"
#include "gui/setup/pages/quick_mode.h"

namespace {

constexpr LAYOUT_ROW kHelpRows[] = {
    {.Widget = WIDGET_LABEL, .Text = STR_KEY_LEGEND, .Look = {kBodyText, Bounds(225, 285, 290, 240)}},
    {.Widget = WIDGET_LABEL,
     .Text = STR_FUNCTION_KEY_LEGEND,
     .Look = {kBodyText, Bounds(525, 285, 300, 240)}},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_OK,
     .Look = {kDialogButton, At(660, 534)},
     .OnActivate = CloseShownPage},
};

bool AreSettingsShown() {
  return IsPageShown(gAdvancedFrameTree) || IsPageShown(gQkModePageTree);
}

}  // namespace

void OnHelpKey() {
  if (IsPageShown(gAdvancedFrameTree)) ShowOverlay(*BuildDialog(GetText(STR_GENERAL_HELP), {}, kHelpRows));
}

void OnLoadPreviousValuesKey() {
  if (IsPageShown(gAdvancedFrameTree)) ConfirmLoadPreviousValues();
}

void OnLoadDefaultsKey() {
  if (AreSettingsShown()) ConfirmLoadOptimizedDefaults();
}

void OnSaveAndExitKey() {
  SaveQkBootOrder();
  if (AreSettingsShown()) ShowChangeReview();
}

// With the focus on a bar above or below a sub-page, Esc still goes back a page before it offers to quit.
void OnEscapeKey() {
  if (!IsPageShown(gAdvancedFrameTree)) return ShowCurrentPage();
  if (!OpenParentFormPage()) ConfirmQuitToStartPage();
}
