#include "engine/forms/control_reader.h"

#include "engine/forms/special_controls.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/library/hii_strings.h"

namespace {

constexpr uint32_t kRefreshTicksPerSecond = 5;
constexpr uint32_t kLongestRefreshInterval = UINT8_MAX;

// The forms that this engine serves mark a manufacturing default with the id of the option flag.
constexpr EFI_DEFAULT_ID kManufacturingDefaultId = EFI_IFR_OPTION_DEFAULT_MFG;

constexpr std::pair<uint8_t, CONTROL_TYPE> kControlTypes[] = {
    {EFI_IFR_ONE_OF_OP, CONTROL_TYPE_ONE_OF},
    {EFI_IFR_NUMERIC_OP, CONTROL_TYPE_NUMERIC},
    {EFI_IFR_CHECKBOX_OP, CONTROL_TYPE_CHECKBOX},
    {EFI_IFR_REF_OP, CONTROL_TYPE_REF},
    {EFI_IFR_TEXT_OP, CONTROL_TYPE_TEXT},
    {EFI_IFR_SUBTITLE_OP, CONTROL_TYPE_SUBTITLE},
    {EFI_IFR_DATE_OP, CONTROL_TYPE_DATE},
    {EFI_IFR_TIME_OP, CONTROL_TYPE_TIME},
    {EFI_IFR_PASSWORD_OP, CONTROL_TYPE_PASSWORD},
    {EFI_IFR_STRING_OP, CONTROL_TYPE_STRING},
    {EFI_IFR_ORDERED_LIST_OP, CONTROL_TYPE_ORDERED_LIST},
    {EFI_IFR_ACTION_OP, CONTROL_TYPE_ACTION},
    {EFI_IFR_RESET_BUTTON_OP, CONTROL_TYPE_RESET_BUTTON},
    {EFI_IFR_RULE_OP, CONTROL_TYPE_RULE},
    {EFI_IFR_INCONSISTENT_IF_OP, CONTROL_TYPE_INCONSISTENT_IF},
    {EFI_IFR_NO_SUBMIT_IF_OP, CONTROL_TYPE_NO_SUBMIT_IF},
};

void SetRefreshInterval(CONTROL_INFO& control, uint32_t ticks) {
  control.Flags &= ~(kLongestRefreshInterval << kControlRefreshShift);
  control.Flags |= std::min(ticks, kLongestRefreshInterval) << kControlRefreshShift;
}

// The constant of a VALUE that is nothing else; empty for any other expression.
ByteSpan GetConstantValue(IfrOp value) {
  const IfrOp constant = value.Next();
  const bool is_number = constant.Code() >= EFI_IFR_UINT8_OP && constant.Code() <= EFI_IFR_UINT64_OP;
  if (!value.Is(EFI_IFR_VALUE_OP) || !is_number || !constant.Next().Is(EFI_IFR_END_OP)) return {};
  return constant.From(sizeof(EFI_IFR_OP_HEADER));
}

// The bytes of a DEFAULT's value; empty when an expression gives it.
ByteSpan GetDefaultBytes(IfrOp op) {
  const uint8_t type = op.As<EFI_IFR_DEFAULT>().Type;
  const ByteSpan bytes = op.From(sizeof(EFI_IFR_DEFAULT));
  if (type <= EFI_IFR_TYPE_BOOLEAN) return SliceBytes(bytes, 0, GetNumberTypeWidth(type));
  if (type == EFI_IFR_TYPE_OTHER) return op.HasScope() ? GetConstantValue(op.Next()) : ByteSpan();
  if (type > EFI_IFR_TYPE_BUFFER && op.HasScope()) return {};
  return type == EFI_IFR_TYPE_UNDEFINED || type == EFI_IFR_TYPE_ACTION ? ByteSpan() : bytes;
}

ByteVector ConvertIfrValue(const CONTROL_INFO& control, uint8_t type, ByteSpan bytes) {
  if (control.Type == CONTROL_TYPE_REF) return FitBytes(bytes, sizeof(EFI_HII_REF));
  if (type != EFI_IFR_TYPE_STRING) return FitBytes(bytes, control.Width);
  return TextToQuestionValue(GetText(control.HiiHandle, static_cast<EFI_STRING_ID>(NumberFromBytes(bytes))),
                             control.Width);
}

void ReadDefault(CONTROL_INFO& control, IfrOp op) {
  const auto record = op.As<EFI_IFR_DEFAULT>();
  const ByteSpan bytes = GetDefaultBytes(op);
  QuestionDefault entry{.DefaultId = record.DefaultId};
  if (!bytes.empty()) {
    entry.Value = ConvertIfrValue(control, record.Type, bytes);
    if (entry.DefaultId == EFI_HII_DEFAULT_CLASS_STANDARD) control.StandardDefault = entry.Value;
    if (entry.DefaultId == kManufacturingDefaultId) control.ManufacturingDefault = entry.Value;
  } else if (record.Type == EFI_IFR_TYPE_OTHER || op.HasScope()) {
    control.Flags |= CONTROL_FLAG_DEFAULT_EXPRESSION;
  }
  control.Defaults.push_back(std::move(entry));
}

void ReadOption(CONTROL_INFO& control, IfrOp option) {
  // One entry says nothing of a whole list.
  if (control.Type == CONTROL_TYPE_ORDERED_LIST) return;
  const uint8_t flags = option.As<EFI_IFR_ONE_OF_OPTION>().Flags;
  const auto value = [&] { return BytesFromNumber(GetOptionValue(option), control.Width); };
  if ((flags & EFI_IFR_OPTION_DEFAULT) != 0) control.StandardDefault = value();
  if ((flags & EFI_IFR_OPTION_DEFAULT_MFG) != 0) control.ManufacturingDefault = value();
}

void ReadScopeOpcode(CONTROL_INFO& control, IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_ONE_OF_OPTION_OP:
      return ReadOption(control, op);
    case EFI_IFR_DEFAULT_OP:
      return ReadDefault(control, op);
    case EFI_IFR_REFRESH_OP:
      return SetRefreshInterval(control, op.Operand<uint8_t>() * kRefreshTicksPerSecond);
    case EFI_IFR_REFRESH_ID_OP:
      control.Flags |= CONTROL_FLAG_REFRESH_ID;
      break;
    case EFI_IFR_LOCKED_OP:
      control.Flags |= CONTROL_FLAG_READ_ONLY;
      break;
    case EFI_IFR_VARSTORE_DEVICE_OP:
      control.DevicePathId = op.Operand<EFI_STRING_ID>();
      break;
    case EFI_IFR_GUID_OP:
      if (control.Type == CONTROL_TYPE_CHECKBOX && op.Operand<EFI_GUID>() == CHECKBOX_SWITCH_GUID) {
        control.Type = CONTROL_TYPE_SWITCH;
      }
      break;
    default:
      break;
  }
}

void ReadQuestionOpcode(CONTROL_INFO& control, IfrOp op) {
  const EFI_IFR_QUESTION_HEADER header = GetQuestionHeader(op);
  control.QuestionId = header.QuestionId;
  control.Width = GetQuestionStorageWidth(op);
  control.Offset = control.Width != 0 ? header.VarStoreInfo : 0;
  if ((header.Flags & EFI_IFR_FLAG_READ_ONLY) != 0) control.Flags |= CONTROL_FLAG_READ_ONLY;
  if ((header.Flags & EFI_IFR_FLAG_CALLBACK) != 0) control.Flags |= CONTROL_FLAG_INTERACTIVE;
  if ((header.Flags & EFI_IFR_FLAG_RESET_REQUIRED) != 0) control.Flags |= CONTROL_FLAG_RESET_REQUIRED;

  if (control.Type == CONTROL_TYPE_CHECKBOX) {
    const uint8_t flags = op.As<EFI_IFR_CHECKBOX>().Flags;
    control.StandardDefault = BytesFromNumber((flags & EFI_IFR_CHECKBOX_DEFAULT) != 0, control.Width);
    control.ManufacturingDefault =
        BytesFromNumber((flags & EFI_IFR_CHECKBOX_DEFAULT_MFG) != 0, control.Width);
  }
  if (control.Type == CONTROL_TYPE_REF) control.TargetQuestionId = op.As<EFI_IFR_REF>().QuestionId;
  if (GetDateTimeStorage(op) == EFI_QF_STORAGE_TIME) SetRefreshInterval(control, kRefreshTicksPerSecond);
  if (control.Type == CONTROL_TYPE_ACTION && GetSuppressIfValue(control) == kPolledActionValue) {
    SetRefreshInterval(control, 1);
  }
}

}  // namespace

CONTROL_TYPE GetControlType(IfrOp op) {
  const uint8_t code = op.Code();
  for (const auto& [opcode, type] : kControlTypes) {
    if (opcode == code) return type;
  }
  return CONTROL_TYPE_NONE;
}

CONTROL_INFO ReadQuestionDetails(const FORMSET_INFO& formset, IfrOp op, std::vector<IfrOp> conditions) {
  CONTROL_INFO control{.HiiHandle = formset.HiiHandle,
                       .Type = GetControlType(op),
                       .Flags = CONTROL_FLAG_VALID,
                       .Conditions = std::move(conditions),
                       .Package = formset.Package};
  if (control.IsCheck()) {
    control.Conditions.push_back(op);
    return control;
  }
  control.Opcode = op;
  if (control.Type == CONTROL_TYPE_RULE) control.QuestionId = op.Operand<uint8_t>();
  if (control.Type == CONTROL_TYPE_RULE || control.Type == CONTROL_TYPE_NONE) return control;

  control.PromptId = op.Operand<EFI_IFR_STATEMENT_HEADER>().Prompt;
  control.HelpId = GetStatementHelp(op);
  if (IsQuestion(op)) ReadQuestionOpcode(control, op);
  // A subtitle's scope holds other controls.
  if (control.Type != CONTROL_TYPE_SUBTITLE) {
    for (const IfrOp inner : op.Scope()) ReadScopeOpcode(control, inner);
  }
  return control;
}

ByteVector TextToQuestionValue(std::u16string_view text, size_t width) {
  return FitBytes(BytesOfElements(text), width);
}
