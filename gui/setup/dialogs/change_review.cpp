/*
 * Builds one dialog from a message and a list of text lines, and opens it in two forms. The review
 * lists the unsaved changes and adds an Ok button that saves them; the log popup lists what
 * ReadChangeLog returns and can only be closed. The review gathers its lines once, after Quick
 * mode's choices are stored, and its Ok button hands them on to SaveEverything.
 */
#include "gui/setup/dialogs/change_review.h"

#include "engine/library/hii_strings.h"
#include "engine/variables/cache_save.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/change_log.h"
#include "gui/setup/dialogs/confirm_actions.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/quick_mode.h"

namespace {

enum : NodeId { Message = 1, Changes };

// The rows use screen coordinates, so they must move along with the band: it spans y 229 to 639,
// the list ends at 582 and the buttons start at 594.
constexpr DialogBand kBand = {.Y = 229, .Height = 410, .Left = 256};

constexpr LAYOUT_ROW kRows[] = {
    {.Id = Message, .Widget = WIDGET_LABEL, .Look = {kBodyText, kMiddle, Bounds(256, 273, 512, 36)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(256, 313, 512, 1)}},
    {.Id = Changes,
     .Widget = WIDGET_LIST_BOX,
     .Look = {kListBoxStyle, Bounds(253, 320, 518, 262), ATTR_FIT_TO_ROWS(false)},
     .ValueType = VALUE_OPTION},
};

constexpr LAYOUT_ROW kOk = {.Widget = WIDGET_BUTTON, .Text = STR_OK, .Look = {kDialogButton, At(498, 594)}};
constexpr LAYOUT_ROW kCancel = {.Widget = WIDGET_BUTTON,
                                .Text = STR_CANCEL,
                                .Look = {kDialogButton, At(638, 594)},
                                .OnActivate = CloseShownPage};

Ref<LAYOUT_NODE> BuildChangeList(EFI_STRING_ID title, EFI_STRING_ID message,
                                 std::vector<std::u16string> lines) {
  const Ref dialog = BuildDialog(GetText(title), kBand, kRows);
  FindNodeById(*dialog, Message)->SetText(GetText(message));
  // With no lines, one row with the no-changes text stands in, so the row 0 that Value selects
  // below exists in every case.
  if (lines.empty()) lines.push_back(GetText(STR_NO_CHANGES));
  NODE_ITEM& list = FindNodeById(*dialog, Changes)->Item;
  list.Data = [lines = std::move(lines)] { return ITEM_OPTION_LIST{lines}; };
  list.Value = [] { return ItemValue::FromNumber(0); };
  return dialog;
}

// The log holds the lines that the user has seen.
void SaveChangeLogOnExit(const std::vector<ChangeLine>& changes) {
  CloseShownPage();
  // The reset depends on the save: after a failure or a refusal setup goes on running.
  if (SaveEverything(changes)) QuitSetupAndReset();
}

}  // namespace

void ShowChangeReview() {
  // What Quick mode holds back is saved too, so the review lists it.
  StoreQkModeChoices();
  const std::vector<ChangeLine> changes = BuildChangeLines();
  const Ref review = BuildChangeList(STR_SAVE_AND_RESET, STR_SAVE_AND_RESET_QUESTION, TextsOf(changes));
  LAYOUT_NODE& ok = AppendChildNode(*review, kOk);
  ok.Item.OnActivate = [changes] { SaveChangeLogOnExit(changes); };
  AppendChildNode(*review, kCancel);
  ShowOverlay(*review, &ok);
}

void ShowChangeLogPopup() {
  const Ref popup = BuildChangeList(STR_LAST_MODIFIED, STR_LAST_MODIFIED_MESSAGE, ReadChangeLog());
  AppendChildNode(*popup, kCancel);
  ShowOverlay(*popup);
}
