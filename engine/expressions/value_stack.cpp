#include "engine/expressions/value_stack.h"

EXPRESSION_VALUE ValueStack::Pop() {
  if (values_.empty()) Fail(EFI_ACCESS_DENIED);
  if (!Ok()) return {};
  EXPRESSION_VALUE value = std::move(values_.back());
  values_.pop_back();
  return value;
}

uint64_t ValueStack::PopNumber() {
  const EXPRESSION_VALUE value = Pop();
  if (!value.IsNumber()) Fail(EFI_INVALID_PARAMETER);
  return value.Number;
}

bool ValueStack::PopBoolean() {
  const EXPRESSION_VALUE value = Pop();
  if (value.Type != EFI_IFR_TYPE_BOOLEAN) Fail(EFI_INVALID_PARAMETER);
  return value.Number != 0;
}

std::u16string ValueStack::PopText() {
  EXPRESSION_VALUE value = Pop();
  if (!value.IsString()) Fail(EFI_UNSUPPORTED);
  return std::move(value.Text);
}

uint16_t ValueStack::PopId() {
  const EXPRESSION_VALUE value = Pop();
  if (!value.IsNumber() || value.Number > UINT16_MAX) Fail(EFI_NOT_FOUND);
  return static_cast<uint16_t>(value.Number);
}
