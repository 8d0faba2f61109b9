#include "engine/expressions/operators.h"

#include "engine/ifr/ifr_fields.h"

namespace {

// The UEFI version whose forms this browser implements: 2.3.1.
constexpr uint16_t kBrowserVersion = 0x0231;
constexpr uint64_t kShiftMask = 63;

bool HoldsFor(uint8_t comparison, int order) {
  switch (comparison) {
    case EFI_IFR_EQUAL_OP:
      return order == 0;
    case EFI_IFR_NOT_EQUAL_OP:
      return order != 0;
    case EFI_IFR_GREATER_THAN_OP:
      return order > 0;
    case EFI_IFR_GREATER_EQUAL_OP:
      return order >= 0;
    case EFI_IFR_LESS_THAN_OP:
      return order < 0;
    default:
      return order <= 0;
  }
}

}  // namespace

bool ExecuteConstant(IfrOp op, ValueStack& stack) {
  switch (op.Code()) {
    case EFI_IFR_UINT8_OP:
    case EFI_IFR_UINT16_OP:
    case EFI_IFR_UINT32_OP:
    case EFI_IFR_UINT64_OP: {
      const uint8_t type = op.Code() - EFI_IFR_UINT8_OP;
      stack.PushNumber(
          NumberFromBytes(SliceBytes(op.Bytes(), sizeof(EFI_IFR_OP_HEADER), GetNumberTypeWidth(type))), type);
      return true;
    }
    case EFI_IFR_TRUE_OP:
    case EFI_IFR_FALSE_OP:
      stack.PushBoolean(op.Is(EFI_IFR_TRUE_OP));
      return true;
    case EFI_IFR_ZERO_OP:
    case EFI_IFR_ONE_OP:
      stack.PushNumber(op.Is(EFI_IFR_ONE_OP), EFI_IFR_TYPE_NUM_SIZE_8);
      return true;
    case EFI_IFR_ONES_OP:
      stack.PushNumber(UINT64_MAX);
      return true;
    case EFI_IFR_VERSION_OP:
      stack.PushNumber(kBrowserVersion, EFI_IFR_TYPE_NUM_SIZE_16);
      return true;
    case EFI_IFR_UNDEFINED_OP:
      stack.Push({EFI_IFR_TYPE_OTHER});
      return true;
    default:
      return false;
  }
}

std::optional<int> CompareExprValues(const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right) {
  if (left.IsString() && right.IsString()) return left.Text.compare(right.Text);
  if (!left.IsScalar() || !right.IsScalar()) return std::nullopt;
  if (left.Number == right.Number) return 0;
  return static_cast<int64_t>(left.Number) < static_cast<int64_t>(right.Number) ? -1 : 1;
}

bool ExecuteComparison(IfrOp op, ValueStack& stack) {
  if (op.Code() < EFI_IFR_EQUAL_OP || op.Code() > EFI_IFR_LESS_EQUAL_OP) return false;
  const EXPRESSION_VALUE right = stack.Pop();
  const auto order = CompareExprValues(stack.Pop(), right);
  if (!order) stack.Fail(EFI_INVALID_PARAMETER);
  stack.PushBoolean(HoldsFor(op.Code(), order.value_or(0)));
  return true;
}

bool ExecuteLogic(IfrOp op, ValueStack& stack) {
  if (op.Is(EFI_IFR_AND_OP) || op.Is(EFI_IFR_OR_OP)) {
    const bool right = stack.PopBoolean();
    const bool left = stack.PopBoolean();
    stack.PushBoolean(op.Is(EFI_IFR_AND_OP) ? left && right : left || right);
  } else if (op.Is(EFI_IFR_NOT_OP)) {
    stack.PushBoolean(!stack.PopBoolean());
  } else if (op.Is(EFI_IFR_CONDITIONAL_OP)) {
    const EXPRESSION_VALUE when_false = stack.Pop();
    const EXPRESSION_VALUE when_true = stack.Pop();
    stack.Push(stack.PopBoolean() ? when_true : when_false);
  } else if (op.Is(EFI_IFR_DUP_OP)) {
    const EXPRESSION_VALUE value = stack.Pop();
    stack.Push(value);
    stack.Push(value);
  } else {
    return false;
  }
  return true;
}

bool IsBinaryArithmetic(IfrOp op) {
  return op.Code() >= EFI_IFR_BITWISE_AND_OP && op.Code() <= EFI_IFR_MODULO_OP &&
         !op.Is(EFI_IFR_BITWISE_NOT_OP);
}

std::optional<uint64_t> Calculate(IfrOp op, uint64_t left, uint64_t right) {
  const auto factor = static_cast<uint32_t>(right);
  switch (op.Code()) {
    case EFI_IFR_BITWISE_AND_OP:
      return left & right;
    case EFI_IFR_BITWISE_OR_OP:
      return left | right;
    case EFI_IFR_SHIFT_LEFT_OP:
      return left << (right & kShiftMask);
    case EFI_IFR_SHIFT_RIGHT_OP:
      return left >> (right & kShiftMask);
    case EFI_IFR_ADD_OP:
      return left + right;
    case EFI_IFR_SUBTRACT_OP:
      return left - right;
    case EFI_IFR_MULTIPLY_OP:
      return left * factor;
    default:
      if (factor == 0) return std::nullopt;
      return op.Is(EFI_IFR_DIVIDE_OP) ? left / factor : left % factor;
  }
}

bool ExecuteArithmetic(IfrOp op, ValueStack& stack) {
  if (op.Is(EFI_IFR_BITWISE_NOT_OP)) {
    stack.PushNumber(~stack.PopNumber());
    return true;
  }
  if (!IsBinaryArithmetic(op)) return false;
  const uint64_t right = stack.PopNumber();
  const auto result = Calculate(op, stack.PopNumber(), right);
  if (!result) stack.Fail(EFI_INVALID_PARAMETER);
  stack.PushNumber(result.value_or(0));
  return true;
}
