#include "engine/expressions/expression.h"

#include "engine/expressions/operators.h"
#include "engine/forms/formsets.h"
#include "engine/forms/question_values.h"
#include "engine/library/hii_strings.h"
#include "platform/support/strings.h"

namespace {

// Rules may refer to each other, even in a circle.
constexpr size_t kMostRuleReferences = 64;

struct [[gnu::packed]] IFR_QUESTION_REF3 {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DevicePath;
  EFI_GUID Formset;
};

// The question in whose scope a check stands: the last one in front of it.
const CONTROL_INFO* FindCheckedQuestion(const CONTROL_INFO& check) {
  const CONTROL_INFO* question = nullptr;
  for (size_t i = 0; const CONTROL_INFO* control = GetPageControl(check.PageId, i); ++i) {
    if (!control->IsCheck()) {
      question = control;
    } else if (control->Conditions == check.Conditions) {
      return question;
    }
  }
  return nullptr;
}

class Evaluator {
 public:
  Evaluator(const CONTROL_INFO& control, size_t& rules_left) : control_(control), rules_left_(rules_left) {}

  EFI_STATUS Run(IfrOp start, EXPRESSION_VALUE& result) {
    // An operator may open a scope around the rest of the expression.
    size_t depth = 0;
    for (IfrOp op = start.Next(); stack_.Ok(); op = op.Next()) {
      if (op.Is(EFI_IFR_END_OP) && depth != 0) {
        --depth;
      } else if (!Execute(op)) {
        break;
      } else if (op.HasScope()) {
        ++depth;
      }
    }
    if (depth != 0) stack_.Fail(EFI_UNSUPPORTED);
    if (stack_.Size() > 1) stack_.Fail(EFI_INVALID_PARAMETER);
    result = stack_.Pop();
    return stack_.Status();
  }

 private:
  bool Execute(IfrOp op) {
    return ExecuteIdComparison(op) || ExecuteLogic(op, stack_) || ExecuteReference(op) ||
           ExecuteConstant(op, stack_) || ExecuteComparison(op, stack_) || ExecuteArithmetic(op, stack_) ||
           ExecuteStringOperator(op, stack_);
  }

  bool ExecuteIdComparison(IfrOp op) {
    if (op.Code() < EFI_IFR_EQ_ID_VAL_OP || op.Code() > EFI_IFR_EQ_ID_VAL_LIST_OP) return false;
    const auto operands = op.As<EFI_IFR_EQ_ID_VAL>();
    const uint64_t value = ValueOf(operands.QuestionId, control_.PageId);
    if (control_.Row && control_.Row->Comparison == op) {
      stack_.PushBoolean(value == control_.Row->Value);
    } else if (op.Is(EFI_IFR_EQ_ID_VAL_LIST_OP)) {
      stack_.PushBoolean(IsInList(op, static_cast<uint16_t>(value)));
    } else {
      stack_.PushBoolean(
          value == (op.Is(EFI_IFR_EQ_ID_ID_OP) ? ValueOf(operands.Value, control_.PageId) : operands.Value));
    }
    return true;
  }

  static bool IsInList(IfrOp op, uint16_t value) {
    ByteReader list(op.From(offsetof(EFI_IFR_EQ_ID_VAL, Value)));
    for (size_t count = list.Read<uint16_t>(); count != 0 && list.Remaining() >= sizeof(value); --count) {
      if (list.Read<uint16_t>() == value) return true;
    }
    return false;
  }

  bool ExecuteReference(IfrOp op) {
    switch (op.Code()) {
      case EFI_IFR_QUESTION_REF1_OP:
        stack_.PushNumber(ValueOf(op.Operand<EFI_QUESTION_ID>(), control_.PageId));
        return true;
      case EFI_IFR_QUESTION_REF2_OP:
        stack_.PushNumber(ValueOf(stack_.PopId(), control_.PageId));
        return true;
      case EFI_IFR_QUESTION_REF3_OP:
        stack_.PushNumber(ValueOf(stack_.PopId(), FindReferencedPage(op.As<IFR_QUESTION_REF3>())));
        return true;
      case EFI_IFR_STRING_REF1_OP:
        PushString(op.Operand<EFI_STRING_ID>());
        return true;
      case EFI_IFR_STRING_REF2_OP:
        stack_.PushText(GetText(control_.HiiHandle, stack_.PopId()));
        return true;
      case EFI_IFR_THIS_OP:
        PushOwnValue();
        return true;
      case EFI_IFR_RULE_REF_OP:
        PushRuleValue(op.Operand<uint8_t>());
        return true;
      default:
        return false;
    }
  }

  uint64_t ValueOf(EFI_QUESTION_ID question_id, size_t page_id) {
    const CONTROL_INFO* question = FindQuestion(question_id, page_id);
    if (question == nullptr) stack_.Fail(EFI_NOT_FOUND);
    return question != nullptr ? ReadControlNumber(*question) : 0;
  }

  // kNoPage when the formset is absent, or more than one has the device path.
  size_t FindReferencedPage(const IFR_QUESTION_REF3& reference) const {
    if (reference.Formset != EFI_GUID{}) {
      const PAGE_INFO* page = FindFirstPageOfFormset(reference.Formset);
      return page != nullptr ? page->PageId : kNoPage;
    }
    if (reference.DevicePath == 0) return control_.PageId;
    const std::u16string path = GetText(control_.HiiHandle, reference.DevicePath);
    std::optional<size_t> found;
    for (const FORMSET_INFO& formset : gFormsetList) {
      const auto page = std::ranges::find(gPageTable, formset.HiiHandle, &PAGE_INFO::HiiHandle);
      if (page == gPageTable.end() || !PackageListHasDevicePath(formset.HiiHandle, path)) continue;
      if (found) return kNoPage;
      found = page->PageId;
    }
    return found.value_or(control_.PageId);
  }

  void PushString(EFI_STRING_ID id) {
    auto text = GetHiiString(control_.HiiHandle, id);
    if (!text) return stack_.Fail(EFI_NOT_FOUND);
    stack_.PushText(std::move(*text));
  }

  void PushOwnValue() {
    if (!control_.IsCheck()) return stack_.PushNumber(ReadControlNumber(control_));
    const CONTROL_INFO* question = FindCheckedQuestion(control_);
    if (question == nullptr) return stack_.Fail(EFI_NOT_FOUND);
    if (question->Type != CONTROL_TYPE_STRING) return stack_.PushNumber(ReadControlNumber(*question));
    std::u16string text = TextFromBytes(ReadControlValue(*question));
    if (text.empty()) return stack_.Fail(EFI_NOT_STARTED);
    stack_.PushText(std::move(text));
  }

  void PushRuleValue(uint8_t rule_id) {
    if (rules_left_ == 0) return stack_.Fail(EFI_ABORTED);
    --rules_left_;
    for (size_t i = 0; const CONTROL_INFO* rule = GetPageControl(control_.PageId, i); ++i) {
      if (rule->Type != CONTROL_TYPE_RULE || rule->QuestionId != rule_id) continue;
      EXPRESSION_VALUE value;
      stack_.Fail(Evaluator(control_, rules_left_).Run(rule->Opcode, value));
      return stack_.Push(std::move(value));
    }
    stack_.Fail(EFI_NOT_FOUND);
  }

  const CONTROL_INFO& control_;
  size_t& rules_left_;
  ValueStack stack_;
};

}  // namespace

EFI_STATUS EvaluateExpression(const CONTROL_INFO& control, IfrOp start, EXPRESSION_VALUE& result) {
  size_t rules_left = kMostRuleReferences;
  return Evaluator(control, rules_left).Run(start, result);
}
