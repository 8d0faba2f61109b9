// The fields of statements and questions, straight from their opcodes. Each gives 0 for an opcode that does
// not have the field.
#pragma once

#include "engine/ifr/ifr_op.h"

// Whether the opcode has a question header.
bool IsQuestion(IfrOp op);
EFI_IFR_QUESTION_HEADER GetQuestionHeader(IfrOp op);

// SUPPRESS_IF, GRAY_OUT_IF and DISABLE_IF; NO_SUBMIT_IF and INCONSISTENT_IF.
bool IsCondition(IfrOp op);
bool IsCheck(IfrOp op);

// Of questions and reset buttons only; a control's PromptId also covers texts and subtitles.
EFI_STRING_ID GetQuestionPrompt(IfrOp op);
EFI_STRING_ID GetStatementHelp(IfrOp op);
// Of a form, a formset or a subtitle.
EFI_STRING_ID GetTitleStringId(IfrOp op);
// The right-hand text of a text statement.
EFI_STRING_ID GetSecondText(IfrOp op);

// A number's limits; a text's or a password's in characters.
uint64_t GetQuestionMinimum(IfrOp op);
uint64_t GetQuestionMaximum(IfrOp op);
uint64_t GetQuestionStep(IfrOp op);
// An EFI_IFR_DISPLAY_ value; unsigned decimal for anything but a numeric question.
uint8_t GetNumberDisplay(IfrOp op);
// An EFI_QF_STORAGE_ value.
uint8_t GetDateTimeStorage(IfrOp op);

// In bytes. An ordered list's is that of all its entries.
size_t GetQuestionStorageWidth(IfrOp op);

// The bytes of a number of that EFI_IFR_TYPE_; 1 for any other type.
size_t GetNumberTypeWidth(uint8_t type);
uint64_t GetOptionValue(IfrOp option);
// The bytes of one value of a one-of or ordered list, by its first option.
size_t GetOptionValueSize(IfrOp question);
