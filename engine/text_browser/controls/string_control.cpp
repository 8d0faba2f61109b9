#include "engine/text_browser/controls/string_control.h"

#include "engine/forms/question_values.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/text/message_text.h"
#include "engine/text/popups/text_entry_popup.h"
#include "engine/text/text_layout.h"
#include "platform/support/strings.h"

size_t STRING_CONTROL::GetControlHeight() {
  return std::max(CONTROL::GetControlHeight(), CountWrappedLines(Value(), ValueWidth()));
}

EFI_STATUS STRING_CONTROL::HandleAction(INPUT_ACTION& action) {
  if (action.IsTimer()) return RefreshValueOnTick();
  if (CodeOf(action) != ACTION_SELECT || !IsEditable()) return EFI_UNSUPPORTED;

  const auto text = EditStringInPopup();
  if (!text) return EFI_SUCCESS;
  if (!text->empty() && text->size() < GetQuestionMinimum(info_.Opcode)) {
    ShowTextMessageBox(gMessageTexts[MSG_INVALID_INPUT_RANGE], MESSAGE_BOX_OK);
    return EFI_ABORTED;
  }
  ByteVector value(info_.Width);
  CopyBytes(value, BytesOfElements(*text));
  return EFI_ERROR(CommitValue(value)) ? EFI_ABORTED : EFI_SUCCESS;
}

void STRING_CONTROL::Paint() {
  const std::u16string value = Value();
  // An empty value cannot show the focus.
  DrawPrompt(has_focus_ && value.empty() ? ValueColors(true) : PromptColors());
  DrawBlock(ValueColumn(), ValueWidth(), height_ > 1 ? value : Abbreviate(value, ValueWidth()),
            ValueColors(has_focus_));
}

std::u16string STRING_CONTROL::Value() const {
  return TextFromBytes(ReadControlValue(info_));
}

std::optional<std::u16string> STRING_CONTROL::EditStringInPopup() const {
  TEXT_ENTRY_POPUP popup(Prompt(), Value(), GetQuestionMaximum(info_.Opcode), false);
  if (!popup.Run()) return std::nullopt;
  return popup.Text();
}
