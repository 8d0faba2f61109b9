// Evaluating the postfix expressions of forms, on the values of the working cache.
#pragma once

#include "engine/data/setup_tables.h"
#include "engine/expressions/value_stack.h"

// The expression behind `start`: a condition, a check, a rule or a VALUE. It ends at the first opcode that is
// no operator. Strings, questions and THIS are looked up from where `control` stands.
EFI_STATUS EvaluateExpression(const CONTROL_INFO& control, IfrOp start, EXPRESSION_VALUE& result);

// The smaller language of a form map's read and write expressions, which reaches storage with GET and SET:
// `first`, and its scope if it has one. Undefined when nothing comes of it.
EXPRESSION_VALUE EvaluateStoreExpression(const CONTROL_INFO& control, IfrOp first);
