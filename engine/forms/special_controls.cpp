#include "engine/forms/special_controls.h"

#include "engine/data/setup_data.h"
#include "platform/support/strings.h"

namespace {

// The first comparison of a question with constants in a condition, before the control itself: the
// condition's expression may wrap it in NOT, AND, OR and the like. Null when there is none.
IfrOp GetComparison(IfrOp condition, IfrOp control_opcode, bool lists_too = true) {
  if (!condition.Is(EFI_IFR_SUPPRESS_IF_OP) && !condition.Is(EFI_IFR_GRAY_OUT_IF_OP)) return {};
  for (const IfrOp op : condition.Scope()) {
    if (op == control_opcode) break;
    if (op.Is(EFI_IFR_EQ_ID_VAL_OP) || (lists_too && op.Is(EFI_IFR_EQ_ID_VAL_LIST_OP))) return op;
  }
  return {};
}

uint16_t GetComparedValue(const CONTROL_INFO& control, IfrOp comparison) {
  if (control.Row && control.Row->Comparison == comparison) return control.Row->Value;
  // A list has its length where the other has its value.
  return comparison.Is(EFI_IFR_EQ_ID_VAL_OP) ? comparison.As<EFI_IFR_EQ_ID_VAL>().Value
                                             : comparison.As<uint16_t>(sizeof(EFI_IFR_EQ_ID_VAL));
}

const CONTROL_INFO* GetComparedQuestion(const CONTROL_INFO& control, IfrOp comparison) {
  return comparison ? FindQuestion(comparison.Operand<EFI_QUESTION_ID>(), control.PageId) : nullptr;
}

}  // namespace

std::optional<SpecialControl> FindSpecialControl(const CONTROL_INFO& control) {
  for (const IfrOp condition : control.Conditions) {
    const IfrOp comparison = GetComparison(condition, control.Opcode);
    const CONTROL_INFO* question = GetComparedQuestion(control, comparison);
    if (question == nullptr) continue;
    for (const SPECIAL_CONTROL_ENTRY& entry : gSetupData.SpecialControls) {
      if (entry.Guid != gVariableTable[question->Variable].Guid) continue;
      return SpecialControl{&entry, question->Variable, GetComparedValue(control, comparison), comparison};
    }
  }
  return std::nullopt;
}

uint16_t GetConditionCompareValue(const CONTROL_INFO& control) {
  const auto special = FindSpecialControl(control);
  return special ? special->Value : kNoCompareValue;
}

std::optional<uint16_t> GetSuppressIfValue(const CONTROL_INFO& control) {
  const std::vector<IfrOp>& conditions = control.Conditions;
  if (conditions.empty() || !conditions.front().Is(EFI_IFR_SUPPRESS_IF_OP)) return std::nullopt;
  const auto innermost = std::find_if(conditions.rbegin(), conditions.rend(),
                                      [](IfrOp op) { return op.Is(EFI_IFR_SUPPRESS_IF_OP); });
  const IfrOp comparison = GetComparison(*innermost, control.Opcode, false);
  if (!comparison) return std::nullopt;
  return GetComparedValue(control, comparison);
}

std::vector<std::u16string> GetLaunchPaths(const SPECIAL_CONTROL_ENTRY& entry) {
  constexpr char16_t kSeparator = u'|';
  if ((entry.Flags & SPECIAL_FLAG_LAUNCH_PATHS) == 0) return {};
  const std::u16string text =
      TextFromBytes(BytesOf(entry).subspan(offsetof(SPECIAL_CONTROL_ENTRY, Paths), sizeof(entry.Paths)));
  std::vector<std::u16string> paths;
  for (size_t start = 0, end = 0; start < text.size(); start = end + 1) {
    end = std::min(text.find(kSeparator, start), text.size());
    paths.push_back(text.substr(start, end - start));
  }
  return paths;
}

CONTROL_INFO MakeRepeatedRow(const CONTROL_INFO& row_template, uint16_t value) {
  CONTROL_INFO row = row_template;
  if (const auto special = FindSpecialControl(row)) row.Row = RepeatedRow{special->Comparison, value};
  return row;
}
