// What date and time questions share: three fields, of which the selected one is stepped or typed into.
#pragma once

#include "engine/text_browser/controls/control.h"

class DATE_TIME_CONTROL : public CONTROL {
 public:
  // What becomes of typed digits when the field is left.
  enum class TypedDigits { Commit, LeavePending };

  using CONTROL::CONTROL;

  bool SetFocus(bool focus) override;

  // `code` is what the action means to this control.
  EFI_STATUS HandleFieldAction(const INPUT_ACTION& action, ENGINE_ACTION code, TypedDigits typed);

 protected:
  static constexpr size_t kFieldCount = 3;

  size_t PromptWidth() const override { return PromptWidthBesideValue(); }

  virtual uint32_t GetField(const EFI_TIME& time, size_t field) const = 0;
  // Of the selected field.
  virtual void SetField(EFI_TIME& time, uint32_t value) const = 0;
  virtual size_t FieldDigits(size_t) const { return 2; }
  // Steps the selected field of `time`, and writes it.
  virtual void StepField(EFI_TIME& time, bool increase) = 0;

  // Always afresh, for the clock runs on.
  EFI_TIME ReadValue() const;
  bool WriteValue(const EFI_TIME& time) const;

  // The three fields, between separators and before a closing bracket.
  void DrawFields(size_t column, const EFI_TIME& time, char16_t separator) const;

  size_t field_ = 0;

 private:
  std::u16string FormatField(const EFI_TIME& time, size_t field) const;
  void TypeDigit(char16_t digit);
  void CommitFieldInput();

  // The selected field's digits while it is being edited.
  std::u16string input_;
};

// Steps within the limits, going round at either end.
uint32_t StepAround(uint32_t value, bool increase, uint32_t lowest, uint32_t highest);
