// From opcodes to control records.
#pragma once

#include "engine/forms/formsets.h"

// CONTROL_TYPE_NONE for an opcode that is no control.
CONTROL_TYPE GetControlType(IfrOp op);

// All that the opcode and its scope say of a control. `conditions` are those around it. Its variable, key and
// target page are for the caller to fill in.
CONTROL_INFO ReadQuestionDetails(const FORMSET_INFO& formset, IfrOp op, std::vector<IfrOp> conditions);

// A text as a question stores it.
ByteVector TextToQuestionValue(std::u16string_view text, size_t width);
