// The values of IFR expressions, and the stack on which they are computed.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/ifr.h"

struct EXPRESSION_VALUE {
  // An EFI_IFR_TYPE_.
  uint8_t Type = EFI_IFR_TYPE_UNDEFINED;
  uint64_t Number = 0;
  // A string is kept as its text, so that evaluating leaves nothing behind in the HII database.
  std::u16string Text;

  bool IsNumber() const { return Type <= EFI_IFR_TYPE_NUM_SIZE_64; }
  // A number, boolean, time or date.
  bool IsScalar() const { return Type <= EFI_IFR_TYPE_DATE; }
  bool IsString() const { return Type == EFI_IFR_TYPE_STRING; }
  bool IsUndefined() const { return Type == EFI_IFR_TYPE_UNDEFINED; }
};

// The first failure sticks and later pops give undefined values, so an operator takes all its operands
// without a check and the evaluator asks once after each.
class ValueStack {
 public:
  EFI_STATUS Status() const { return status_; }
  bool Ok() const { return !EFI_ERROR(status_); }
  void Fail(EFI_STATUS status) { KeepFirstError(status_, status); }
  size_t Size() const { return values_.size(); }

  void Push(EXPRESSION_VALUE value) { values_.push_back(std::move(value)); }
  void PushNumber(uint64_t number, uint8_t type = EFI_IFR_TYPE_NUM_SIZE_64) { Push({type, number}); }
  void PushBoolean(bool value) { Push({EFI_IFR_TYPE_BOOLEAN, value}); }
  void PushText(std::u16string text) { Push({EFI_IFR_TYPE_STRING, 0, std::move(text)}); }

  EXPRESSION_VALUE Pop();
  // These fail on a value of another type.
  uint64_t PopNumber();
  bool PopBoolean();
  std::u16string PopText();
  // A question's or a string's id.
  uint16_t PopId();

 private:
  std::vector<EXPRESSION_VALUE> values_;
  EFI_STATUS status_ = EFI_SUCCESS;
};
