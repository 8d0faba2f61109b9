// A date or a time as one line of text. Enter or a click turns it into a picker: three parts, each with an
// arrow above and below it, and the buttons Set and Cancel. The field keeps the keyboard focus while the
// picker is open: Tab walks the parts and the two buttons. Leaving the picker by the focus or by a click
// elsewhere keeps what was picked; Esc and Cancel drop it.
#pragma once

#include "gui/toolkit/widgets/button.h"

class CPickerField : public CReactiveControl {
 public:
  bool IsPickerOpen() const { return open_; }

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;
  void RefreshStateColours() override;
  CView& GetContentView() override { return text_.GetView(); }

  void OnClick(const PointerEvent& event) override;
  void OnPointerUpElsewhere(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnBlur() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  explicit CPickerField(CView& parent);

  // `part` counts from the left; `direction` is 1 or -1.
  virtual void StepPart(EFI_TIME& time, size_t part, int direction) const = 0;
  virtual std::u16string FormatPart(const EFI_TIME& time, size_t part) const = 0;

 private:
  static constexpr size_t kPartCount = 3;
  // Where the keys act: a part, or one of the two buttons after them.
  static constexpr size_t kSetStop = kPartCount;
  static constexpr size_t kCancelStop = kPartCount + 1;
  static constexpr size_t kStopCount = kPartCount + 2;

  struct Part {
    CButton* Up;
    CTextView* Text;
    CButton* Down;
  };

  void StyleButtons(const AttributeList& attributes);
  void LayOutPicker();
  bool OnPickerKey(ENGINE_ACTION action);
  bool OnButtonKey(ENGINE_ACTION action);
  void Select(size_t stop);
  void OpenPicker();
  void ClosePicker();
  void ShowParts();
  void Step(size_t part, int direction);
  void Finish(bool keep);
  void Leave();

  CTextView& text_;
  CView& picker_;
  std::array<Part, kPartCount> parts_;
  CButton& set_;
  CButton& cancel_;
  int32_t part_width_ = 0;
  int32_t part_height_ = 0;

  bool open_ = false;
  int32_t closed_height_ = 0;
  // A part, kSetStop or kCancelStop.
  size_t selected_ = 0;
  EFI_TIME picked_ = {};
};

// Day, month, year.
class CDateField : public CPickerField {
 public:
  explicit CDateField(CView& parent) : CPickerField(parent) {}

 private:
  void StepPart(EFI_TIME& time, size_t part, int direction) const override;
  std::u16string FormatPart(const EFI_TIME& time, size_t part) const override;
};

// Hour, minute, second.
class CTimeField : public CPickerField {
 public:
  explicit CTimeField(CView& parent) : CPickerField(parent) {}

 private:
  void StepPart(EFI_TIME& time, size_t part, int direction) const override;
  std::u16string FormatPart(const EFI_TIME& time, size_t part) const override;
};
