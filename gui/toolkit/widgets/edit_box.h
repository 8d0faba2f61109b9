// A one-line field for a string, a password or a number, within the limits of its item data.
#pragma once

#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/widgets/control.h"
#include "gui/toolkit/widgets/number_range.h"

class CEditBox : public CReactiveControl {
 public:
  explicit CEditBox(CView& parent);
  ~CEditBox() override;

  // Mask characters for a password; while the box has the focus, only the part around the caret of a text
  // that is too long for it.
  const std::u16string& GetShownText() const { return text_.GetText(); }

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;
  void RefreshStateColours() override;
  CView& GetContentView() override { return text_.GetView(); }

  void OnClick(const PointerEvent& event) override;
  void OnPointerUpElsewhere(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnFocus() override;
  void OnBlur() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool IsPassword() const { return GetValueType() == VALUE_PASSWORD; }
  bool IsString() const { return GetValueType() == VALUE_STRING; }
  std::optional<NumberRange> GetRange() const;
  DisplayFormat GetFormat() const;
  // The maximum is 0 while nothing can be typed.
  ITEM_TEXT_LIMITS GetLimits() const;
  bool HasRoom() const { return buffer_.size() < GetLimits().Maximum; }

  // Leaves the caret at the end, and the text not being edited.
  void SetBuffer(std::u16string_view text);
  void StopEditing();
  void ShowBuffer();
  void RestoreBuffer();
  void ShowText();

  // Home, End and, once the text is being edited, Left and Right move the caret in it.
  bool HasCaretKeys() const;
  bool MoveCaret(size_t position);
  bool OnEnter();
  bool OnStepKey(ENGINE_ACTION action);
  bool OnBackspace();
  bool OnDelete();
  bool OnSpace();
  bool OnTyping(ENGINE_ACTION action);
  void Store(ENGINE_ACTION action, char16_t character);
  void MoveFocusOn();

  void CommitIfEdited();
  void Commit();
  void CommitNumber(const NumberRange& range);
  void ReportValue(uint64_t number);

  CTextView& text_;
  std::u16string committed_text_;
  std::u16string buffer_;
  // A stored value may be longer than the buffer, and is shown whole until it is edited.
  bool shows_committed_ = true;
  // Where typing goes: an index into the buffer, at its end unless the text is being edited.
  size_t caret_ = 0;
  // The first character shown of a text that is too long for the box.
  size_t first_shown_ = 0;
  // The caret is in the text: from the first key that types, deletes or moves the caret, to the commit or the
  // loss of the focus.
  bool editing_ = false;
  bool edited_ = false;
  bool auto_commit_ = false;
  bool commit_password_ = false;
  bool revert_on_blur_ = false;
  bool masked_ = false;
};
