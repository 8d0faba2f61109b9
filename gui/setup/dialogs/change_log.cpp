#include "gui/setup/dialogs/change_log.h"

#include "engine/boot_lists.h"
#include "engine/forms/conditions.h"
#include "engine/forms/question_values.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/library/hii_strings.h"
#include "engine/text/escape_sequences.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/save_journal.h"
#include "engine/variables/store_names.h"
#include "engine/variables/variable_cache.h"
#include "generated/strings.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"

namespace {

// Texts with their terminators, one after the other: the time, then the changes.
constexpr char16_t kChangeLogName[] = u"BiosEventLog";
constexpr size_t kLongestLine = 99;

struct LoggedOrder {
  VariableIndex Variable;
  EFI_STRING_ID Name;
};
constexpr LoggedOrder kLoggedOrders[] = {{kVariableBootOrder, STR_LOG_BOOT_ORDER},
                                         {kVariableDriverOrder, STR_LOG_DRIVER_ORDER}};

VariableCache gSetupEntrySnapshot;

// A place in a variable that the save writes.
struct StoredPlace {
  VariableIndex Variable;
  size_t Offset;
  size_t Width;

  friend bool operator==(const StoredPlace&, const StoredPlace&) = default;
};

ByteVector ValueIn(const VariableCache& values, const CONTROL_INFO& control) {
  return FitBytes(SliceBytes(values[control.Variable], control.Offset), control.Width);
}

// A variable that came after the snapshot has no old value; the orders have lines of their own.
bool IsSavedSetting(VariableIndex index) {
  const VARIABLE_INFO* variable = GetVariableInfo(index);
  return variable != nullptr && index < gSetupEntrySnapshot.Count() && IsSettingVariable(index) &&
         !IsOrderVariable(index) && !variable->Unreadable &&
         !variable->Has(VARIABLE_FLAG_CACHE_ONLY | VARIABLE_FLAG_NEVER_WRITTEN);
}

bool IsChanged(const CONTROL_INFO& control) {
  const PAGE_INFO* page = GetPageInfo(control.PageId);
  return page != nullptr && page->HiiHandle != nullptr && control.Width != 0 &&
         IsSavedSetting(control.Variable) &&
         ValueIn(gSetupEntrySnapshot, control) != ValueIn(gVariableCache, control);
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

// A password is named but never shown, not even as stars.
std::optional<std::u16string> DescribeChange(const CONTROL_INFO& control) {
  std::u16string prompt = DescribeControlPrompt(control);
  // A question that nobody sees may have no prompt; its store still says what was changed.
  if (prompt.empty()) prompt = DescribeStore(control.Variable);
  if (control.Opcode.Code() == EFI_IFR_PASSWORD_OP) return prompt;
  const auto before = DescribeControlValue(control, gSetupEntrySnapshot);
  const auto after = DescribeControlValue(control, gVariableCache);
  if (!before || !after || before == after) return std::nullopt;
  return FormatText(u"%s [%s]->[%s]", prompt, *before, *after);
}

// The names of the options in their order, without the disabled and the hidden ones.
std::vector<std::u16string> ListOrder(VariableIndex index, ByteSpan order) {
  const bool boot = index == kVariableBootOrder;
  const uint16_t marker = boot ? gNextFreeBootOptionNumber : gNextFreeDriverOptionNumber;
  std::vector<std::u16string> names;
  for (ByteReader reader(order); reader.Remaining() >= sizeof(uint16_t);) {
    const auto number = reader.Read<uint16_t>();
    const BOOT_OPTION* option = boot ? FindBootOption(number) : FindDriverOption(number);
    if (option != nullptr && number != marker && !option->IsHidden())
      names.push_back(GetBootOptionName(*option));
  }
  return names;
}

std::u16string JoinNames(std::span<const std::u16string> names) {
  std::u16string text;
  for (const std::u16string& name : names) text += (text.empty() ? u"" : u", ") + name;
  return text;
}

// Only the places up to the last that changed, so that the line stays short.
std::optional<std::u16string> DescribeOrderChange(VariableIndex index, EFI_STRING_ID name) {
  if (index >= gSetupEntrySnapshot.Count() || SameBytes(gSetupEntrySnapshot[index], gVariableCache[index]))
    return std::nullopt;
  std::vector<std::u16string> before = ListOrder(index, gSetupEntrySnapshot[index]);
  std::vector<std::u16string> after = ListOrder(index, gVariableCache[index]);
  while (!before.empty() && !after.empty() && before.back() == after.back()) {
    before.pop_back();
    after.pop_back();
  }
  if (before.empty() && after.empty()) return std::nullopt;
  return FormatText(u"%s [%s]->[%s]", GetText(name), JoinNames(before), JoinNames(after));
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

void ForgetSetupEntrySnapshot() {
  gSetupEntrySnapshot.Free();
}

std::vector<ChangeLine> BuildChangeLines() {
  std::vector<ChangeLine> lines;
  std::vector<StoredPlace> described;
  const auto add = [&lines](std::u16string text, VariableIndex variable) {
    text = text.substr(0, kLongestLine);
    if (std::ranges::find(lines, text, &ChangeLine::Text) == lines.end())
      lines.push_back({std::move(text), variable});
  };
  // What the user sees first; then what changed out of sight, such as the settings of a tuning profile.
  for (const bool shown : {true, false}) {
    ForEachControl([&](const CONTROL_INFO& control) {
      if (!IsChanged(control) || (EvaluateControlCondition(control) != CONDITION_SUPPRESSED) != shown) return;
      const StoredPlace place{control.Variable, control.Offset, control.Width};
      if (std::ranges::find(described, place) != described.end()) return;
      if (auto line = DescribeChange(control)) {
        described.push_back(place);
        add(std::move(*line), control.Variable);
      }
    });
  }
  for (const auto& [index, name] : kLoggedOrders) {
    if (auto line = DescribeOrderChange(index, name)) add(std::move(*line), index);
  }
  return lines;
}

std::vector<std::u16string> TextsOf(const std::vector<ChangeLine>& lines) {
  std::vector<std::u16string> texts;
  for (const ChangeLine& line : lines) texts.push_back(line.Text);
  return texts;
}

std::vector<std::u16string> BuildChangeLogText() {
  return TextsOf(BuildChangeLines());
}

EFI_STATUS WriteChangeLog(const std::vector<ChangeLine>& lines) {
  return WriteChangeLog(TextsOf(lines));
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
