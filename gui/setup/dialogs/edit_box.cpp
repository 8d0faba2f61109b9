/*
 * Asks the user for a line of text and waits for the answer. Ok does not read the field itself but
 * sends it the select action; the field then reports its value through OnValue, which stores the
 * text and closes the page. Cancel closes the page without a value, and that is how the caller
 * tells the two apart.
 */
#include "gui/setup/dialogs/edit_box.h"

#include "engine/library/hii.h"
#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"

namespace {

enum : NodeId { Prompt = 1, Field };

constexpr DialogBand kBand = {.Left = 222};

void OnEditBoxOk() {
  // The Ref keeps the view alive during HandleKey, as accepting the value closes the page that it
  // belongs to.
  const Ref field(FindNodeById(*gShownPageNode.Get(), Field)->View.Get());
  field->HandleKey(ACTION_SELECT);
}

constexpr LAYOUT_ROW kRows[] = {
    {.Id = Prompt, .Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(222, 279, 512, 186)}},
    {.Id = Field,
     .Widget = WIDGET_EDIT_BOX,
     .Look = {kEditBoxStyle, Bounds(219, 475, 522, 34), ATTR_FONT_SIZE(16)}},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_OK,
     .Look = {kDialogButton, At(470, 526)},
     .OnActivate = OnEditBoxOk},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CANCEL,
     .Look = {kDialogButton, At(610, 526)},
     .OnActivate = CloseShownPage},
};

std::optional<std::u16string> RunEditBox(std::u16string title, std::u16string prompt, std::u16string text,
                                         size_t most_characters) {
  const Ref box = BuildDialog(std::move(title), kBand, kRows);
  FindNodeById(*box, Prompt)->SetText(std::move(prompt));

  std::optional<std::u16string> entered;
  LAYOUT_NODE& field = *FindNodeById(*box, Field);
  field.SetText(std::move(text));
  field.Item.Data = [most_characters] {
    // The lower limit of 0 lets the user enter an empty text. The upper one is clamped before the
    // cast: 70000 becomes 65535 instead of wrapping round to 4464.
    return ITEM_TEXT_LIMITS{0, static_cast<uint16_t>(std::min<size_t>(most_characters, UINT16_MAX))};
  };
  // Capturing by reference works because RunModalPage returns only after the page has closed,
  // while entered and box still exist.
  field.Item.OnValue = [&](const ItemValue& value) {
    entered = value.Text();
    ClosePage(*box);
  };
  RunModalPage(*box);
  return entered;
}

}  // namespace

bool ShowEditBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt, std::u16string& text,
                 size_t max_length) {
  // Without a string list the two ids are ignored, and the dialog shows whatever its own title and
  // prompt strings hold at that moment.
  if (strings != nullptr) {
    SetStringAllLanguages(gHiiHandle, STR_EDIT_BOX_TITLE, GetText(strings, title));
    SetStringAllLanguages(gHiiHandle, STR_EDIT_BOX_PROMPT, GetText(strings, prompt));
  }
  const auto entered =
      RunEditBox(GetText(STR_EDIT_BOX_TITLE), GetText(STR_EDIT_BOX_PROMPT), text, max_length);
  // Cancel leaves the caller's text untouched; an empty entry replaces it and still returns true.
  if (entered) text = *entered;
  return entered.has_value();
}
