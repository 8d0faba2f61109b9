#include "engine/ifr/ifr_fields.h"

namespace {

enum class Limit { Minimum, Maximum, Step };

size_t GetNumberWidth(IfrOp op) {
  return size_t{1} << (op.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE);
}

uint64_t GetLimit(IfrOp op, Limit limit) {
  if (op.Is(EFI_IFR_NUMERIC_OP)) {
    const size_t width = GetNumberWidth(op);
    return NumberFromBytes(
        SliceBytes(op.From(sizeof(EFI_IFR_NUMERIC)), static_cast<size_t>(limit) * width, width));
  }
  if (limit == Limit::Step) return 0;
  if (op.Is(EFI_IFR_PASSWORD_OP)) {
    const auto password = op.As<EFI_IFR_PASSWORD>();
    return limit == Limit::Minimum ? password.MinSize : password.MaxSize;
  }
  if (op.Is(EFI_IFR_STRING_OP)) {
    const auto text = op.As<EFI_IFR_STRING>();
    return limit == Limit::Minimum ? text.MinSize : text.MaxSize;
  }
  return 0;
}

bool HasPrompt(IfrOp op) {
  return IsQuestion(op) || op.Is(EFI_IFR_RESET_BUTTON_OP);
}

}  // namespace

bool IsQuestion(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_CHECKBOX_OP:
    case EFI_IFR_NUMERIC_OP:
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_ACTION_OP:
    case EFI_IFR_REF_OP:
    case EFI_IFR_DATE_OP:
    case EFI_IFR_TIME_OP:
    case EFI_IFR_STRING_OP:
    case EFI_IFR_ORDERED_LIST_OP:
      return true;
    default:
      return false;
  }
}

EFI_IFR_QUESTION_HEADER GetQuestionHeader(IfrOp op) {
  return IsQuestion(op) ? op.Operand<EFI_IFR_QUESTION_HEADER>() : EFI_IFR_QUESTION_HEADER{};
}

bool IsCondition(IfrOp op) {
  return op.Is(EFI_IFR_SUPPRESS_IF_OP) || op.Is(EFI_IFR_GRAY_OUT_IF_OP) || op.Is(EFI_IFR_DISABLE_IF_OP);
}

bool IsCheck(IfrOp op) {
  return op.Is(EFI_IFR_NO_SUBMIT_IF_OP) || op.Is(EFI_IFR_INCONSISTENT_IF_OP);
}

EFI_STRING_ID GetQuestionPrompt(IfrOp op) {
  return HasPrompt(op) ? op.Operand<EFI_IFR_STATEMENT_HEADER>().Prompt : 0;
}

EFI_STRING_ID GetStatementHelp(IfrOp op) {
  return HasPrompt(op) || op.Is(EFI_IFR_TEXT_OP) ? op.Operand<EFI_IFR_STATEMENT_HEADER>().Help : 0;
}

EFI_STRING_ID GetTitleStringId(IfrOp op) {
  if (op.Is(EFI_IFR_FORM_OP)) return op.As<EFI_IFR_FORM>().FormTitle;
  if (op.Is(EFI_IFR_SUBTITLE_OP)) return op.As<EFI_IFR_SUBTITLE>().Statement.Prompt;
  if (op.Is(EFI_IFR_FORM_SET_OP)) return op.As<EFI_IFR_FORM_SET>().FormSetTitle;
  return 0;
}

EFI_STRING_ID GetSecondText(IfrOp op) {
  return op.Is(EFI_IFR_TEXT_OP) ? op.As<EFI_IFR_TEXT>().TextTwo : 0;
}

uint64_t GetQuestionMinimum(IfrOp op) {
  return GetLimit(op, Limit::Minimum);
}

uint64_t GetQuestionMaximum(IfrOp op) {
  return GetLimit(op, Limit::Maximum);
}

uint64_t GetQuestionStep(IfrOp op) {
  return GetLimit(op, Limit::Step);
}

uint8_t GetNumberDisplay(IfrOp op) {
  return op.Is(EFI_IFR_NUMERIC_OP) ? op.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_DISPLAY
                                   : EFI_IFR_DISPLAY_UINT_DEC;
}

uint8_t GetDateTimeStorage(IfrOp op) {
  return op.Is(EFI_IFR_DATE_OP) || op.Is(EFI_IFR_TIME_OP) ? op.As<EFI_IFR_DATE>().Flags & EFI_QF_STORAGE : 0;
}

size_t GetQuestionStorageWidth(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
      return GetNumberWidth(op);
    case EFI_IFR_CHECKBOX_OP:
      return sizeof(BOOLEAN);
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP:
      return GetQuestionMaximum(op) * sizeof(char16_t);
    case EFI_IFR_DATE_OP:
      return sizeof(EFI_HII_DATE);
    case EFI_IFR_TIME_OP:
      return sizeof(EFI_HII_TIME);
    case EFI_IFR_ORDERED_LIST_OP:
      return op.As<EFI_IFR_ORDERED_LIST>().MaxContainers * GetOptionValueSize(op);
    default:
      return 0;
  }
}

size_t GetNumberTypeWidth(uint8_t type) {
  return type <= EFI_IFR_TYPE_NUM_SIZE_64 ? size_t{1} << type : 1;
}

uint64_t GetOptionValue(IfrOp option) {
  const size_t width = GetNumberTypeWidth(option.As<EFI_IFR_ONE_OF_OPTION>().Type);
  return NumberFromBytes(SliceBytes(option.Bytes(), sizeof(EFI_IFR_ONE_OF_OPTION), width));
}

size_t GetOptionValueSize(IfrOp question) {
  return GetNumberTypeWidth(question.FindInScope(EFI_IFR_ONE_OF_OPTION_OP).As<EFI_IFR_ONE_OF_OPTION>().Type);
}
