/*
 * Translates between a control's stored value and what its widget works with: a state, a value
 * type, a value, and the options or limits. The type of the control selects the form of each, so
 * GetValueType, GetItemValueText and BuildNodeOptionList must agree on it. A one-of is shown by
 * position, which ties GetOptionIndex to the order of ListOptions. Reading is not free of effects:
 * a one-of that holds none of its options has its cached value replaced.
 */
#include "gui/setup/forms/control_values.h"

#include <algorithm>
#include <bit>

#include "engine/forms/conditions.h"
#include "engine/forms/question_values.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/library/hii_strings.h"
#include "platform/support/strings.h"

namespace {

// Any display code other than signed decimal or hexadecimal falls back to unsigned decimal.
DisplayFormat GetDisplayFormat(const CONTROL_INFO& control) {
  const auto format = static_cast<DisplayFormat>(GetNumberDisplay(control.Opcode));
  const bool known = format == DisplayFormat::SignedDecimal || format == DisplayFormat::Hexadecimal;
  return known ? format : DisplayFormat::UnsignedDecimal;
}

ITEM_VALUE_TYPE GetNumberType(const CONTROL_INFO& control) {
  constexpr ITEM_VALUE_TYPE kSigned[] = {VALUE_INT8, VALUE_INT16, VALUE_INT32, VALUE_INT64};
  constexpr ITEM_VALUE_TYPE kUnsigned[] = {VALUE_UINT8, VALUE_UINT16, VALUE_UINT32, VALUE_UINT64};
  // Rejects 0 and widths such as 3, which are no power of two, and then anything above 8 bytes.
  // What is left gives an index from 0 to 3.
  if (!std::has_single_bit(control.Width) || control.Width > sizeof(uint64_t)) return VALUE_NONE;
  const bool is_signed = GetDisplayFormat(control) == DisplayFormat::SignedDecimal;
  // The index is the base-two logarithm of the width: 4 bytes give 2, hence VALUE_INT32 or
  // VALUE_UINT32.
  return (is_signed ? kSigned : kUnsigned)[std::countr_zero(control.Width)];
}

ItemValue GetOptionIndex(const CONTROL_INFO& control) {
  // Returning here also keeps the cache of a hidden question from being mended below.
  if (GetItemState(control) == ControlState::Hidden) return {};
  const std::vector<QuestionOption> options = GetQuestionOptions(control).Options;
  if (options.empty()) return {};
  // A deletion list has no current choice, so it rests on its first row whatever the cache holds.
  if (IsDeletionList(control)) return ItemValue::FromNumber(0);

  const auto find = [&](uint64_t value) { return std::ranges::find(options, value, &QuestionOption::Value); };
  auto option = find(ReadControlNumber(control));
  if (option == options.end()) {
    // Writing one place of an order would rearrange the whole order.
    if (control.Variable == kVariableBootOrder || control.Variable == kVariableDriverOrder) {
      return ItemValue::FromNumber(0);
    }
    if (!control.StandardDefault.empty()) option = find(ReadControlNumber(control, true));
    // The smallest value, not the first in the list. With options 3, 1, 2, a cached 7 and no
    // usable default, 1 is written and index 1 returned.
    if (option == options.end()) option = std::ranges::min_element(options, {}, &QuestionOption::Value);
    // Once written, the value matches an option, so the next read finds it and writes nothing.
    WriteControlNumber(control, option->Value);
  }
  return ItemValue::FromNumber(static_cast<uint64_t>(option - options.begin()));
}

ItemValue GetDateOrTime(const CONTROL_INFO& control) {
  EFI_TIME time{};
  return EFI_ERROR(GetDateTimeValue(control, time)) ? ItemValue() : ItemValue::FromTime(time);
}

// The texts come from the handle that was returned with the options, which need not be the
// control's own. The order is kept, since the index shown and the index chosen both count on it.
ITEM_OPTION_LIST ListOptions(const CONTROL_INFO& control) {
  const QuestionOptions options = GetQuestionOptions(control);
  ITEM_OPTION_LIST list;
  for (const QuestionOption& option : options.Options) {
    list.Options.push_back(GetText(options.HiiHandle, option.TextId));
  }
  return list;
}

}  // namespace

// Hidden takes precedence over Disabled. A control without an opcode is hidden whatever its
// condition says, and a read-only one is disabled even when nothing grays it out.
ControlState GetItemState(const CONTROL_INFO& control) {
  const CONTROL_CONDITION condition = EvaluateControlCondition(control);
  if (condition == CONDITION_SUPPRESSED || !control.Opcode) return ControlState::Hidden;
  const bool fixed = condition == CONDITION_GRAYED_OUT || control.Has(CONTROL_FLAG_READ_ONLY);
  return fixed ? ControlState::Disabled : ControlState::Normal;
}

ITEM_VALUE_TYPE GetValueType(const CONTROL_INFO& control) {
  switch (control.Type) {
    case CONTROL_TYPE_DATE:
      return VALUE_DATE;
    case CONTROL_TYPE_TIME:
      return VALUE_TIME;
    case CONTROL_TYPE_ONE_OF:
      return VALUE_OPTION;
    case CONTROL_TYPE_CHECKBOX:
    case CONTROL_TYPE_SWITCH:
      return VALUE_BOOLEAN;
    case CONTROL_TYPE_NUMERIC:
      return GetNumberType(control);
    default:
      return VALUE_STRING;
  }
}

// A password falls to the default and gives an empty value, so its content never reaches a widget
// from here. A date or time that cannot be read is empty too.
ItemValue GetItemValueText(const CONTROL_INFO& control) {
  switch (control.Type) {
    case CONTROL_TYPE_TEXT:
      return ItemValue::FromText(GetText(control.HiiHandle, GetSecondText(control.Opcode)));
    case CONTROL_TYPE_DATE:
    case CONTROL_TYPE_TIME:
      return GetDateOrTime(control);
    case CONTROL_TYPE_ONE_OF:
      return GetOptionIndex(control);
    case CONTROL_TYPE_CHECKBOX:
    case CONTROL_TYPE_SWITCH:
    case CONTROL_TYPE_NUMERIC:
      return ItemValue::FromNumber(ReadControlNumber(control));
    case CONTROL_TYPE_STRING:
      return ItemValue::FromText(TextFromBytes(ReadControlValue(control)));
    default:
      return {};
  }
}

ItemData BuildNodeOptionList(const CONTROL_INFO& control) {
  const IfrOp op = control.Opcode;
  switch (control.Type) {
    case CONTROL_TYPE_ONE_OF:
      return ListOptions(control);
    case CONTROL_TYPE_NUMERIC:
      // The display format goes along with the range and is the same one that chose between the
      // signed and unsigned types in GetNumberType.
      return ITEM_RANGE{GetQuestionMinimum(op), GetQuestionMaximum(op), GetQuestionStep(op),
                        GetDisplayFormat(control)};
    case CONTROL_TYPE_STRING:
    case CONTROL_TYPE_PASSWORD:
      return ITEM_TEXT_LIMITS{static_cast<uint16_t>(GetQuestionMinimum(op)),
                              static_cast<uint16_t>(GetQuestionMaximum(op))};
    default:
      return {};
  }
}

// Both sides rely on this: GetOptionIndex to show row 0, and the code that commits a choice to
// delete the option for any later row.
bool IsDeletionList(const CONTROL_INFO& control) {
  return control.Variable == kVariableDeleteBootOption || control.Variable == kVariableDeleteDriverOption;
}
