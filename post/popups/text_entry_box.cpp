// A box in which several labelled fields are filled in.
#include <algorithm>

#include "engine/library/hii_strings.h"
#include "engine/text/drawing.h"
#include "engine/text/popups/popup_window.h"
#include "engine/text/popups/text_field.h"
#include "platform/support/scope.h"
#include "platform/support/strings.h"
#include "post/popups/popups.h"

namespace {

// What the box adds to the widest prompt and field, or to a title that is wider still.
constexpr size_t kFieldMargins = 12;
constexpr size_t kTitleMargins = 8;
constexpr size_t kPromptIndent = 4;
// From the end of a prompt to its field's opening bracket.
constexpr size_t kPromptGap = 2;

bool IsLetter(char16_t character) {
  return ToUpper(character) >= u'A' && ToUpper(character) <= u'Z';
}

// The caller's buffer need not be terminated when it is full.
std::u16string_view InitialText(const TEXT_ENTRY_FIELD& field) {
  return {field.Text, std::find(field.Text, field.Text + field.MaxLength, u'\0')};
}

class TextEntryBox : public POPUP_WINDOW {
 public:
  TextEntryBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, std::span<const TEXT_ENTRY_FIELD> fields,
               TEXT_ENTRY_VALIDATOR validate)
      : POPUP_WINDOW(GetText(strings, title)), fields_(fields), validate_(validate) {
    for (const TEXT_ENTRY_FIELD& field : fields) {
      prompts_.push_back(GetText(strings, field.Prompt));
      texts_.push_back(std::make_unique<TextField>(InitialText(field), field.MaxLength, field.Masked));
    }
  }

  // False when the box does not fit on the screen.
  bool LayOut() {
    size_t prompt_width = 0;
    size_t field_width = 0;
    for (size_t i = 0; i < fields_.size(); ++i) {
      prompt_width = std::max(prompt_width, TextCells(prompts_[i]));
      field_width = std::max<size_t>(field_width, fields_[i].MaxLength);
    }
    const size_t row_width = prompt_width + field_width + kFieldMargins;
    const size_t width =
        TextCells(title_) + kPaddedFrameCells > row_width ? TextCells(title_) + kTitleMargins : row_width;
    const size_t height = fields_.size() + kFrameCells;
    if (width > gScreenColumns - kFrameCells || height > gScreenRows - kFrameCells) return false;
    Place(width, height);
    field_column_ = left_ + (width - row_width) / 2 + kPromptIndent + prompt_width + kPromptGap;
    return true;
  }

  EFI_STATUS Run() {
    KeepScreenUnderneath();
    const EntryCursor cursor;
    InputSource input;
    while (!result_) {
      Draw();
      FlushScreen();
      PlaceCursor(cursor);
      INPUT_ACTION action = input.WaitForAction();
      HandleAction(action);
    }
    return *result_;
  }

  EFI_STATUS Draw() override {
    POPUP_WINDOW::Draw();
    for (size_t i = 0; i < fields_.size(); ++i) {
      const size_t row = top_ + 1 + i;
      const size_t width = fields_[i].MaxLength;
      const uint8_t attribute = i == selected_ ? kHighlight : Attribute();
      DrawTextAligned(left_ + 1, field_column_ - kPromptGap, row, TextAlignment::Right, prompts_[i],
                      Attribute());
      DrawText(field_column_, row, u"[" + std::u16string(width, u' ') + u"]", attribute);
      DrawText(field_column_ + 1, row, CutToWidth(texts_[i]->ShownText(), width), attribute);
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS HandleAction(INPUT_ACTION& action) override {
    if (!action.IsKey()) return EFI_UNSUPPORTED;
    const size_t last = fields_.size() - 1;
    switch (const ENGINE_ACTION code = action.Code()) {
      case ACTION_UP:
        selected_ = Remaining(selected_, 1);
        break;
      case ACTION_SELECT:
        if (selected_ == last) Accept();
        [[fallthrough]];
      case ACTION_DOWN:
      case ACTION_NEXT_ITEM:
        selected_ = std::min(selected_ + 1, last);
        break;
      case ACTION_HOME:
        selected_ = 0;
        break;
      case ACTION_END:
        selected_ = last;
        break;
      case ACTION_ESCAPE:
        result_ = EFI_ABORTED;
        break;
      default:
        if (code == ACTION_BACKSPACE || action.Key.UnicodeChar == u'\0' || SuitsField(action.Key.UnicodeChar))
          texts_[selected_]->Edit(action.Key);
    }
    return EFI_SUCCESS;
  }

 private:
  bool SuitsField(char16_t character) const {
    switch (fields_[selected_].Kind) {
      case TEXT_ENTRY_DIGITS:
        return IsDecimalDigit(character);
      case TEXT_ENTRY_LETTERS:
        return IsLetter(character);
      case TEXT_ENTRY_LETTERS_AND_DIGITS:
        return IsLetter(character) || IsDecimalDigit(character);
      case TEXT_ENTRY_VALIDATED:
        return validate_ == nullptr ||
               validate_(static_cast<uint16_t>(selected_), character, texts_[selected_]->Text().c_str());
      default:
        return true;
    }
  }

  void PlaceCursor(const EntryCursor& cursor) const {
    const size_t typed = TextCells(texts_[selected_]->ShownText());
    if (typed >= fields_[selected_].MaxLength) return cursor.Hide();
    cursor.Show(field_column_ + 1 + typed, top_ + 1 + selected_, kHighlight);
  }

  void Accept() {
    for (size_t i = 0; i < fields_.size(); ++i)
      CopyText({fields_[i].Text, fields_[i].MaxLength + 1u}, texts_[i]->Text());
    result_ = EFI_SUCCESS;
  }

  std::span<const TEXT_ENTRY_FIELD> fields_;
  TEXT_ENTRY_VALIDATOR validate_;
  std::vector<std::u16string> prompts_;
  std::vector<std::unique_ptr<TextField>> texts_;
  size_t field_column_ = 0;
  size_t selected_ = 0;
  std::optional<EFI_STATUS> result_;
};

bool IsUsable(const TEXT_ENTRY_FIELD& field) {
  return field.Text != nullptr && field.MaxLength != 0;
}

}  // namespace

EFI_STATUS RunTextEntryBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, TEXT_ENTRY_FIELD* fields,
                           uint16_t count, TEXT_ENTRY_VALIDATOR validate) {
  if (strings == nullptr) return EFI_UNSUPPORTED;
  if (fields == nullptr || count == 0 || !std::all_of(fields, fields + count, IsUsable))
    return EFI_INVALID_PARAMETER;

  // Key and timer events are delivered only at the lowest priority.
  const ApplicationTpl application_tpl;

  TextEntryBox box(strings, title, {fields, count}, validate);
  return box.LayOut() ? box.Run() : EFI_UNSUPPORTED;
}
