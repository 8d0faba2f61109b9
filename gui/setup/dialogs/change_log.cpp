#include "gui/setup/dialogs/change_log.h"

#include "engine/forms/conditions.h"
#include "engine/forms/question_values.h"
#include "engine/forms/special_controls.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/library/hii_strings.h"
#include "engine/text/escape_sequences.h"
#include "engine/variables/save_journal.h"
#include "engine/variables/variable_cache.h"
#include "generated/form_ids.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"

namespace {

// Texts with their terminators, one after the other: the time, then the changes.
constexpr char16_t kChangeLogName[] = u"BiosEventLog";
constexpr size_t kLongestLine = 99;

// A second formset that boards use for their chipset's settings.
constexpr EFI_GUID kChipsetFormsetGuid = "B04535E3-3004-4946-9EB7-149428983053"_guid;
// The one top form of an added formset that holds settings of the board.
constexpr EFI_FORM_ID kChipsetTopForm = 0x7000;

// Forms of information, secrets or lists rather than settings. The ids without a name are such forms of other
// boards of the family.
constexpr EFI_FORM_ID kUnloggedForms[] = {kFormHidden,
                                          kFormMemoryModules,
                                          kFormDriveSecurity,
                                          kFormLegacyPriorities,
                                          kFormDeleteBootOption,
                                          kFormDriverOptions,
                                          10038,
                                          10081,
                                          10259,
                                          10275};

VariableCache gSetupEntrySnapshot;

bool IsLogged(const PAGE_INFO& page) {
  const EFI_GUID formset = GetFormsetGuid(page);
  return page.FormId != 0 && (!page.Has(PAGE_FLAG_DRIVER_FORM) || page.FormId == kChipsetTopForm) &&
         (formset == kSetupFormsetGuid || formset == kChipsetFormsetGuid) &&
         std::ranges::find(kUnloggedForms, page.FormId) == std::end(kUnloggedForms);
}

ByteVector ValueIn(const VariableCache& values, const CONTROL_INFO& control) {
  return FitBytes(SliceBytes(values[control.Variable], control.Offset), control.Width);
}

bool IsLoggedChange(const CONTROL_INFO& control) {
  // A variable that came after the snapshot has no old value.
  return IsLogged(gPageTable[control.PageId]) && control.Variable < gSetupEntrySnapshot.Count() &&
         ValueIn(gSetupEntrySnapshot, control) != ValueIn(gVariableCache, control) &&
         EvaluateControlCondition(control) != CONDITION_SUPPRESSED && !FindSpecialControl(control);
}

std::optional<std::u16string> DescribeOption(const CONTROL_INFO& control, uint64_t value) {
  const auto [strings, options] = GetQuestionOptions(control);
  if (options.empty()) return std::nullopt;
  const auto found = std::ranges::find(options, value, &QuestionOption::Value);
  return StripAnsiColorSequences(
      GetText(strings, (found != options.end() ? *found : options.front()).TextId));
}

std::u16string FormatNumericValue(const CONTROL_INFO& control, uint64_t value) {
  const uint8_t display = GetNumberDisplay(control.Opcode);
  if (display == EFI_IFR_DISPLAY_UINT_HEX) return FormatText(u"%lx", value);
  if (display != EFI_IFR_DISPLAY_INT_DEC) return FormatUnsigned(value);
  const size_t unused_bits = (sizeof(value) - control.Width) * 8;
  return FormatText(u"%ld", static_cast<int64_t>(value << unused_bits) >> unused_bits);
}

}  // namespace

std::u16string FormatTimeStamp() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  return FormatText(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour, now.Minute,
                    now.Second);
}

void TakeSetupEntrySnapshot() {
  if (gSetupEntrySnapshot.Exists()) return;
  // A part of the snapshot would log every setting that it misses as changed; without one nothing is logged.
  if (EFI_ERROR(gSetupEntrySnapshot.CopyFrom(gVariableCache))) gSetupEntrySnapshot = VariableCache();
}

std::vector<std::u16string> BuildChangeLogText() {
  std::vector<std::u16string> lines;
  ForEachControl([&lines](const CONTROL_INFO& control) {
    if (!IsLoggedChange(control)) return;
    const auto before = DescribeControlValue(control, gSetupEntrySnapshot);
    const auto after = DescribeControlValue(control, gVariableCache);
    if (!before || !after || before == after) return;
    const std::u16string line =
        FormatText(u"%s [%s]->[%s]", DescribeControlPrompt(control), *before, *after).substr(0, kLongestLine);
    if (std::ranges::find(lines, line) == lines.end()) lines.push_back(line);
  });
  return lines;
}

EFI_STATUS WriteChangeLog(const std::vector<std::u16string>& lines) {
  if (lines.empty()) return EFI_SUCCESS;
  ByteWriter log;
  log.Utf16String(FormatTimeStamp());
  for (const std::u16string& line : lines) log.Utf16String(line);
  // Within a save, the log is written once the settings that it lists are.
  if (!SaveTransaction::IsOpen())
    return WriteVariable(kChangeLogName, gVemoVariableGuid, kVariableStoredRuntime, log.View());
  SaveTransaction::WriteLast({kChangeLogName, gVemoVariableGuid, kVariableStoredRuntime, log.Take()});
  return EFI_SUCCESS;
}

std::vector<std::u16string> ReadChangeLog() {
  const Buffer log = ReadVariable(kChangeLogName, gVemoVariableGuid).value_or(Buffer());
  std::vector<std::u16string> lines;
  for (ByteSpan rest = log; rest.size() >= sizeof(char16_t);) {
    lines.push_back(TextFromBytes(rest));
    rest = SliceBytes(rest, (lines.back().size() + 1) * sizeof(char16_t));
  }
  return lines;
}

std::optional<std::u16string> DescribeControlValue(const CONTROL_INFO& control, const VariableCache& values) {
  const ByteVector value = ValueIn(values, control);
  switch (control.Opcode.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_CHECKBOX_OP:
      return DescribeOption(control, NumberFromBytes(value));
    case EFI_IFR_NUMERIC_OP:
      return FormatNumericValue(control, NumberFromBytes(value));
    case EFI_IFR_STRING_OP:
      return StripAnsiColorSequences(TextFromBytes(value));
    default:
      return std::nullopt;
  }
}

std::u16string DescribeControlPrompt(const CONTROL_INFO& control) {
  std::u16string prompt = StripAnsiColorSequences(GetText(control.HiiHandle, control.PromptId));
  prompt.erase(0, prompt.find_first_not_of(u' '));
  prompt.erase(prompt.find_last_not_of(u' ') + 1);
  return prompt;
}
