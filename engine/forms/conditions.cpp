#include "engine/forms/conditions.h"

#include "engine/expressions/expression.h"
#include "engine/forms/notices.h"
#include "engine/forms/question_values.h"
#include "engine/library/hii_strings.h"
#include "engine/login.h"
#include "generated/strings.h"

namespace {

// A form map's question and the storage behind it are kept in step whenever the question is looked at.
void RunStoreExpressions(const CONTROL_INFO& control) {
  for (const IfrOp op : control.Opcode.Scope()) {
    if (op.Is(EFI_IFR_READ_OP)) {
      const EXPRESSION_VALUE value = EvaluateStoreExpression(control, op.Next());
      if (!value.IsUndefined()) WriteControlNumber(control, value.Number);
    } else if (op.Is(EFI_IFR_WRITE_OP) || (op.Is(EFI_IFR_DEFAULT_OP) && op.Next().Is(EFI_IFR_VALUE_OP))) {
      EvaluateStoreExpression(control, op.Next());
    }
  }
}

CONTROL_CONDITION ApplyAccessLevel(uint32_t access) {
  if (gSystemAccessLevel != ACCESS_LEVEL_USER) return CONDITION_NONE;
  if (access == CONTROL_ACCESS_HIDDEN_FROM_USER) return CONDITION_SUPPRESSED;
  return access == CONTROL_ACCESS_GRAYED_FOR_USER ? CONDITION_GRAYED_OUT : CONDITION_NONE;
}

CONTROL_CONDITION EffectOf(IfrOp condition) {
  if (condition.Is(EFI_IFR_GRAY_OUT_IF_OP)) return CONDITION_GRAYED_OUT;
  if (condition.Is(EFI_IFR_INCONSISTENT_IF_OP)) return CONDITION_INCONSISTENT;
  return condition.Is(EFI_IFR_NO_SUBMIT_IF_OP) ? CONDITION_NO_SUBMIT : CONDITION_SUPPRESSED;
}

bool ReportFirstFailedCheck(size_t page_id, CONTROL_CONDITION failure, EFI_STRING_ID title) {
  for (size_t i = 0; const CONTROL_INFO* control = GetPageControl(page_id, i); ++i) {
    if (!control->IsCheck() || EvaluateControlCondition(*control) != failure) continue;
    const auto message = control->Conditions.back().Operand<EFI_STRING_ID>();
    if (ShowNotice(title, GetText(control->HiiHandle, message))) return true;
  }
  return false;
}

}  // namespace

bool EvaluateControlConditionFor(const CONTROL_INFO& control, IfrOp condition) {
  EXPRESSION_VALUE value;
  return !EFI_ERROR(EvaluateExpression(control, condition, value)) && value.IsScalar() && value.Number != 0;
}

CONTROL_CONDITION EvaluateControlCondition(const CONTROL_INFO& control) {
  if (control.Has(CONTROL_FLAG_STORE_EXPRESSIONS)) RunStoreExpressions(control);
  if (control.Has(CONTROL_ACCESS_MASK)) return ApplyAccessLevel(control.Flags & CONTROL_ACCESS_MASK);
  // Hiding wins at any depth; otherwise the outermost condition that holds decides.
  CONTROL_CONDITION result = CONDITION_NONE;
  for (const IfrOp condition : control.Conditions) {
    if (!EvaluateControlConditionFor(control, condition)) continue;
    const CONTROL_CONDITION effect = EffectOf(condition);
    if (effect == CONDITION_SUPPRESSED) return effect;
    if (result == CONDITION_NONE) result = effect;
  }
  return result;
}

bool CheckInconsistentConditions(const PAGE_INFO& page) {
  return ReportFirstFailedCheck(page.PageId, CONDITION_INCONSISTENT, STR_INCONSISTENCY_ERROR);
}

bool CheckNoSubmitConditions() {
  for (size_t page_id = 0; page_id < gPageTable.size(); ++page_id) {
    if (ReportFirstFailedCheck(page_id, CONDITION_NO_SUBMIT, STR_SUBMIT_ERROR)) return true;
  }
  return false;
}
