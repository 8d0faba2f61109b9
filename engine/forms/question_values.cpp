#include "engine/forms/question_values.h"

#include "engine/expressions/expression.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/control_reader.h"
#include "engine/forms/generated_options.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/library/hii.h"
#include "engine/variables/config_strings.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_storage.h"
#include "generated/strings.h"

namespace {

std::vector<QuestionOption> CollectOneOfOptions(const CONTROL_INFO& control) {
  std::vector<QuestionOption> options;
  const IfrOp end = control.Opcode.NextSibling();
  for (IfrOp op = control.Opcode.Next(); op && op != end;) {
    if (op.Is(EFI_IFR_ONE_OF_OPTION_OP))
      options.push_back({op.As<EFI_IFR_ONE_OF_OPTION>().Option, GetOptionValue(op)});
    const bool is_suppressed = op.Is(EFI_IFR_SUPPRESS_IF_OP) && EvaluateControlConditionFor(control, op);
    op = is_suppressed ? op.NextSibling() : op.Next();
  }
  return options;
}

// Nothing when storage does not have all of the control's bytes.
std::optional<ByteVector> ReadStoredValue(const CONTROL_INFO& control) {
  const VARIABLE_INFO* variable = GetVariableInfo(control.Variable);
  if (variable == nullptr) return std::nullopt;
  if (variable->Has(VARIABLE_FLAG_CACHE_ONLY)) return ReadControlValue(control);
  const size_t end = control.Offset + control.Width;
  if (!IsEfiVariable(control.Variable)) {
    return end <= variable->Size ? ExtractVariableConfig(control.Variable, control.Offset, control.Width)
                                 : std::nullopt;
  }
  const Buffer stored = GetVariableByIndex(control.Variable);
  if (end > stored.size()) return std::nullopt;
  return ToVector(ByteSpan(stored).subspan(control.Offset, control.Width));
}

// Empty when the expression fails.
ByteVector EvaluateDefaultExpression(const CONTROL_INFO& control) {
  for (const IfrOp op : control.Opcode.Scope()) {
    if (!op.Is(EFI_IFR_DEFAULT_OP) || !op.Next().Is(EFI_IFR_VALUE_OP)) continue;
    EXPRESSION_VALUE value;
    if (EFI_ERROR(EvaluateExpression(control, op.Next(), value))) break;
    if (value.IsString()) return TextToQuestionValue(value.Text, control.Width);
    if (value.IsScalar()) return BytesFromNumber(value.Number, control.Width);
  }
  return {};
}

EFI_STATUS ApplyControlDefault(const CONTROL_INFO& control, EFI_DEFAULT_ID default_id) {
  EFI_STATUS status = EFI_SUCCESS;
  for (const QuestionDefault& entry : control.Defaults) {
    if (entry.DefaultId == default_id && !entry.Value.empty())
      status = WriteControlValue(control, entry.Value);
  }
  const ByteVector computed =
      control.Has(CONTROL_FLAG_DEFAULT_EXPRESSION) ? EvaluateDefaultExpression(control) : ByteVector();
  if (computed.empty()) return status;
  if (default_id == EFI_HII_DEFAULT_CLASS_MANUFACTURING)
    gStdDefaultsCache.Write(control.Variable, control.Offset, computed);
  return WriteControlValue(control, computed);
}

}  // namespace

ByteVector ReadControlValue(const CONTROL_INFO& control, bool use_defaults) {
  ByteVector value(control.Width);
  ReadQuestionValue(control.Variable, control.Offset, value, use_defaults);
  return value;
}

uint64_t ReadControlNumber(const CONTROL_INFO& control, bool use_defaults) {
  uint64_t number = 0;
  ReadQuestionValue(control.Variable, control.Offset, SliceBytes(MutableBytesOf(number), 0, control.Width),
                    use_defaults);
  return number;
}

EFI_STATUS WriteControlValue(const CONTROL_INFO& control, ByteSpan value) {
  return WriteQuestionValue(control.Variable, control.Offset, FitBytes(value, control.Width));
}

EFI_STATUS WriteControlNumber(const CONTROL_INFO& control, uint64_t value) {
  return WriteControlValue(control, BytesOf(value));
}

QuestionOptions GetQuestionOptions(const CONTROL_INFO& control) {
  if (control.Opcode.Is(EFI_IFR_CHECKBOX_OP)) return {gHiiHandle, {{STR_DISABLED, 0}, {STR_ENABLED, 1}}};
  if (control.GeneratedOptions) return {control.HiiHandle, *control.GeneratedOptions};
  std::vector<QuestionOption> options = CollectOneOfOptions(control);
  AppendDeletableOptions(control, options);
  return {control.HiiHandle, std::move(options)};
}

EFI_STATUS RefreshControlValue(const CONTROL_INFO& control) {
  if (control.Type == CONTROL_TYPE_TEXT) return EFI_UNSUPPORTED;
  if (control.Width == 0 || GetDateTimeStorage(control.Opcode) != EFI_QF_STORAGE_NORMAL) return EFI_SUCCESS;
  const auto stored = ReadStoredValue(control);
  if (!stored) return EFI_SUCCESS;
  if (!SameBytes(*stored, SliceBytes(gVariableCache[control.Variable], control.Offset, control.Width))) {
    return gVariableCache.Write(control.Variable, control.Offset, *stored);
  }
  if (!control.IsInteractive()) return EFI_SUCCESS;
  const EFI_STATUS status = CallQuestionCallback(control, REASON_RETRIEVE);
  return status == EFI_UNSUPPORTED ? EFI_SUCCESS : status;
}

bool PasswordNeedsEncoding(const CONTROL_INFO& control) {
  return control.Variable == kVariableEngineData || control.Variable == kVariableDriveSecurity;
}

EFI_STATUS ApplyPageDefaults(const CONTROL_INFO& control, EFI_DEFAULT_ID default_id) {
  const PAGE_INFO* page = GetPageInfo(control.PageId);
  if (page == nullptr || !page->IsLive()) return EFI_UNSUPPORTED;
  EFI_STATUS status = EFI_SUCCESS;
  for (const CONTROL_INFO* question : page->Controls) {
    if (question->Width != 0) KeepFirstError(status, ApplyControlDefault(*question, default_id));
  }
  return status;
}
