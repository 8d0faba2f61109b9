#include "engine/expressions/expression.h"
#include "engine/expressions/operators.h"
#include "engine/forms/question_values.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/variables/variable_cache.h"

namespace {

// Maps inside maps.
constexpr size_t kDeepestNesting = 8;

// SET too.
struct [[gnu::packed]] IFR_GET {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  uint16_t Offset;
  uint8_t Type;
};

class StoreEvaluator {
 public:
  StoreEvaluator(const CONTROL_INFO& control, size_t nesting) : control_(control), nesting_(nesting) {}

  EXPRESSION_VALUE Run(IfrOp first) {
    if (nesting_ > kDeepestNesting) return {};
    const IfrOp end = first.NextSibling();
    for (IfrOp op = first; op && op != end && stack_.Ok();
         op = op.Is(EFI_IFR_MAP_OP) ? op.NextSibling() : op.Next()) {
      Execute(op);
    }
    return stack_.Pop();
  }

 private:
  void Execute(IfrOp op) {
    if (op.Is(EFI_IFR_GET_OP) || op.Is(EFI_IFR_SET_OP)) return Transfer(op);
    if (op.Is(EFI_IFR_MAP_OP)) return Map(op);
    if (op.Is(EFI_IFR_THIS_OP)) return stack_.PushNumber(ReadControlNumber(control_));
    if (op.Is(EFI_IFR_UNDEFINED_OP)) return stack_.Fail(EFI_ABORTED);
    if (IsBinaryArithmetic(op)) return Compute(op);
    // Any other opcode is stepped over.
    if (!ExecuteConstant(op, stack_) && !ExecuteComparison(op, stack_) && op.Is(EFI_IFR_CONDITIONAL_OP)) {
      ExecuteLogic(op, stack_);
    }
  }

  void Transfer(IfrOp op) {
    const auto access = op.As<IFR_GET>();
    const auto variable = FindVariableByStoreAndHandle(access.VarStoreId, control_.HiiHandle);
    if (!variable) return stack_.Fail(EFI_NOT_FOUND);
    const size_t width = access.Type <= EFI_IFR_TYPE_BOOLEAN ? GetNumberTypeWidth(access.Type)
                                                             : std::min(control_.Width, sizeof(uint64_t));
    if (op.Is(EFI_IFR_GET_OP)) {
      ByteVector bytes(width);
      stack_.Fail(ReadQuestionValue(*variable, access.Offset, bytes));
      return stack_.PushNumber(NumberFromBytes(bytes));
    }
    const EXPRESSION_VALUE value = stack_.Pop();
    if (!value.IsUndefined())
      WriteQuestionValue(*variable, access.Offset, BytesFromNumber(value.Number, width));
    stack_.Push(value);
  }

  void Map(IfrOp map) {
    const EXPRESSION_VALUE value = stack_.Pop();
    IfrOp match = map.HasScope() ? map.Next() : IfrOp();
    while (match && !match.Is(EFI_IFR_END_OP)) {
      const IfrOp result = match.NextSibling();
      if (result.Is(EFI_IFR_END_OP)) break;
      if (CompareExprValues(value, EvaluateNested(match)) == 0) return stack_.Push(EvaluateNested(result));
      match = result.NextSibling();
    }
    stack_.Push({});
  }

  void Compute(IfrOp op) {
    const EXPRESSION_VALUE right = stack_.Pop();
    const EXPRESSION_VALUE left = stack_.Pop();
    const auto result =
        left.IsScalar() && right.IsScalar() ? Calculate(op, left.Number, right.Number) : std::nullopt;
    if (!result) return stack_.Push({});
    stack_.PushNumber(*result);
  }

  EXPRESSION_VALUE EvaluateNested(IfrOp first) const {
    return StoreEvaluator(control_, nesting_ + 1).Run(first);
  }

  const CONTROL_INFO& control_;
  size_t nesting_;
  ValueStack stack_;
};

}  // namespace

EXPRESSION_VALUE EvaluateStoreExpression(const CONTROL_INFO& control, IfrOp first) {
  return StoreEvaluator(control, 0).Run(first);
}
