// The operators that need nothing but the stack. Each function executes `op` if it is one of its family, and
// says whether it was.
#pragma once

#include <optional>

#include "engine/expressions/value_stack.h"
#include "engine/ifr/ifr_op.h"

bool ExecuteConstant(IfrOp op, ValueStack& stack);
bool ExecuteComparison(IfrOp op, ValueStack& stack);
// AND, OR, NOT, CONDITIONAL and DUP.
bool ExecuteLogic(IfrOp op, ValueStack& stack);
bool ExecuteArithmetic(IfrOp op, ValueStack& stack);
// Conversions included.
bool ExecuteStringOperator(IfrOp op, ValueStack& stack);

// The arithmetic operators with two operands. Nothing comes of a division by zero.
bool IsBinaryArithmetic(IfrOp op);
std::optional<uint64_t> Calculate(IfrOp op, uint64_t left, uint64_t right);

// Below, at or above zero. Numbers compare as signed; nothing when the types do not go together.
std::optional<int> CompareExprValues(const EXPRESSION_VALUE& left, const EXPRESSION_VALUE& right);
