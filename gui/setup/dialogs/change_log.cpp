/*
 * Works out what the user changed in setup and keeps it as a log in a variable. A snapshot of the
 * variable cache is taken on entry; BuildChangeLines later compares it with the present cache,
 * question by question, then adds the boot and driver orders and the actions that drivers carried
 * out. Each line has a full text for the screen and may have a shorter record for the log, which
 * WriteChangeLog stores after a time stamp and ReadChangeLog splits again. The snapshot must be
 * taken before edits and forgotten before a new one can replace it.
 */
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
#include "gui/setup/forms/form_lookup.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"

namespace {

// Texts with their terminators, one after the other: the time, then the changes.
constexpr char16_t kChangeLogName[] = u"BiosEventLog";
// The longest record of a change that the log keeps, in characters.
constexpr size_t kLongestLine = 99;

// An order variable and the title that its line begins with.
struct LoggedOrder {
  VariableIndex Variable;
  EFI_STRING_ID Name;
};
constexpr LoggedOrder kLoggedOrders[] = {{kVariableBootOrder, STR_LOG_BOOT_ORDER},
                                         {kVariableDriverOrder, STR_LOG_DRIVER_ORDER}};

// Either a full copy or empty. Its count bounds the comparisons, as variables may join the cache
// later.
VariableCache gSetupEntrySnapshot;
// Kept from one build of the lines to the next, until forgotten.
std::vector<ChangeLine> gDriverActions;

// A place in a variable that the save writes.
struct StoredPlace {
  VariableIndex Variable;
  size_t Offset;
  size_t Width;

  bool Overlaps(const StoredPlace& other) const {
    // Ranges are half open: two bytes at offset 4 overlap one byte at 5, but not one at 6.
    return Variable == other.Variable && Offset < other.Offset + other.Width && other.Offset < Offset + Width;
  }
  friend bool operator==(const StoredPlace&, const StoredPlace&) = default;
};

StoredPlace PlaceOf(const CONTROL_INFO& control) {
  return {control.Variable, control.Offset, control.Width};
}

ByteVector ValueIn(const VariableCache& values, const CONTROL_INFO& control) {
  // Old and new values are cut out in the same way, so they compare like for like.
  return FitBytes(SliceBytes(values[control.Variable], control.Offset), control.Width);
}

// The board's formset and the driver's own pages; every other form is another driver's.
bool IsOwnForm(const CONTROL_INFO& control) {
  const PAGE_INFO* page = GetPageInfo(control.PageId);
  // A question without a page counts as the board's own, so it is not taken for another driver's.
  return control.HiiHandle == gHiiHandle || control.HiiHandle == OwnStringsHandle() || page == nullptr ||
         IsSetupPage(*page);
}

// A variable that came after the snapshot has no old value; the orders have lines of their own.
bool IsSavedSetting(VariableIndex index) {
  const VARIABLE_INFO* variable = GetVariableInfo(index);
  return variable != nullptr && index < gSetupEntrySnapshot.Count() && IsSettingVariable(index) &&
         !IsOrderVariable(index) && !variable->Unreadable &&
         !variable->Has(VARIABLE_FLAG_CACHE_ONLY | VARIABLE_FLAG_NEVER_WRITTEN);
}

// A question without storage of another driver's, which that driver acts on as soon as it is told.
bool IsCarriedOutAtOnce(const CONTROL_INFO& control) {
  const VARIABLE_INFO* variable = GetVariableInfo(control.Variable);
  return variable != nullptr && variable->IsPrivate() && !IsOwnForm(control) &&
         control.Variable < gSetupEntrySnapshot.Count();
}

bool IsEditedByUser(const CONTROL_INFO& control) {
  // The table is indexed unchecked, so the variable must be known to exist; IsChanged tests that
  // first.
  const ByteVector& edited = gVariableTable[control.Variable].EditedBytes;
  // The marks may be shorter than the variable, and bytes past their end count as not edited.
  for (size_t i = control.Offset; i < control.Offset + control.Width && i < edited.size(); ++i) {
    if (edited[i] != 0) return true;
  }
  return false;
}

bool IsChanged(const CONTROL_INFO& control) {
  const PAGE_INFO* page = GetPageInfo(control.PageId);
  if (page == nullptr || page->HiiHandle == nullptr || control.Width == 0) return false;
  // For a stored setting a different value is enough. A private value can be altered by its driver
  // too, so there the user's edit is required as well.
  if (!IsSavedSetting(control.Variable) && !(IsCarriedOutAtOnce(control) && IsEditedByUser(control)))
    return false;
  return ValueIn(gSetupEntrySnapshot, control) != ValueIn(gVariableCache, control);
}

bool MentionsSecret(std::u16string text) {
  // Works on its own copy, and folds A to Z so that "Password" and "SECRET" are both found, also
  // inside longer words.
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text.find(u"password") != std::u16string::npos || text.find(u"secret") != std::u16string::npos;
}

// In the language shown, and in English, which most drivers' strings are written in.
bool SpeaksOfSecrets(const CONTROL_INFO& control) {
  for (const EFI_STRING_ID id : {control.PromptId, control.HelpId}) {
    if (id == 0 || id == kFailedStringId) continue;
    if (MentionsSecret(GetText(control.HiiHandle, id))) return true;
    if (const auto english = GetHiiString(control.HiiHandle, id, "en-US");
        english && MentionsSecret(*english))
      return true;
  }
  return false;
}

// A store belongs to one formset, whose questions are the only ones that can share its bytes.
bool SharesPasswordBytes(const CONTROL_INFO& control) {
  for (const PAGE_INFO& page : gPageTable) {
    if (page.HiiHandle != control.HiiHandle) continue;
    for (const CONTROL_INFO* other : page.Controls) {
      // Another question laid over a password's bytes would otherwise print them as a number or a
      // text.
      if (other->Type == CONTROL_TYPE_PASSWORD && PlaceOf(*other).Overlaps(PlaceOf(control))) return true;
    }
  }
  return false;
}

std::optional<std::u16string> DescribeOption(const CONTROL_INFO& control, uint64_t value) {
  const auto [strings, options] = GetQuestionOptions(control);
  if (options.empty()) return std::nullopt;
  const auto found = std::ranges::find(options, value, &QuestionOption::Value);
  // A value that matches no option is described by the first one.
  return StripAnsiColorSequences(
      GetText(strings, (found != options.end() ? *found : options.front()).TextId));
}

std::u16string FormatNumericValue(const CONTROL_INFO& control, uint64_t value) {
  const uint8_t display = GetNumberDisplay(control.Opcode);
  if (display == EFI_IFR_DISPLAY_UINT_HEX) return FormatText(u"%lx", value);
  if (display != EFI_IFR_DISPLAY_INT_DEC) return FormatUnsigned(value);
  // Moves the value's top bit to bit 63 and back, which spreads the sign: one byte 0xFF is shifted
  // by 56 bits and reads as -1. The width must be 1 to 8.
  const size_t unused_bits = (sizeof(value) - control.Width) * 8;
  return FormatText(u"%ld", static_cast<int64_t>(value << unused_bits) >> unused_bits);
}

// A hidden question's own prompt is often a name for programs; the user knows the form by what it shows.
std::u16string NearestShownPrompt(const CONTROL_INFO& control) {
  const PAGE_INFO* page = GetPageInfo(control.PageId);
  if (page == nullptr) return {};
  const std::vector<CONTROL_INFO*>& controls = page->Controls;
  const auto size = static_cast<ptrdiff_t>(controls.size());
  // When the question is not among the page's controls this is one past the end, and the search
  // runs backwards from there.
  const ptrdiff_t at = std::ranges::find(controls, &control) - controls.begin();
  for (ptrdiff_t distance = 1; distance <= size; ++distance) {
    // The neighbour before is tried ahead of the one after: from position 4 the order is 3, 5, 2,
    // 6.
    for (const ptrdiff_t i : {at - distance, at + distance}) {
      if (i < 0 || i >= size || controls[i]->PromptId == 0 ||
          EvaluateControlCondition(*controls[i]) == CONDITION_SUPPRESSED)
        continue;
      if (std::u16string prompt = DescribeControlPrompt(*controls[i]); !prompt.empty()) return prompt;
    }
  }
  // With no usable neighbour the page's title has to do.
  return StripAnsiColorSequences(GetText(page->HiiHandle, page->TitleId));
}

std::u16string NameOf(const CONTROL_INFO& control) {
  std::u16string name = EvaluateControlCondition(control) == CONDITION_SUPPRESSED
                            ? NearestShownPrompt(control)
                            : DescribeControlPrompt(control);
  // A question that nobody sees may have no prompt; its store still says what was changed.
  return name.empty() ? DescribeStore(control.Variable) : name;
}

// A secret is named and said to have changed, never shown, not even as stars.
std::optional<std::u16string> DescribeChange(const CONTROL_INFO& control, bool secret) {
  const std::u16string name = NameOf(control);
  // Returns before either value is turned into text.
  if (secret) return FormatText(GetText(STR_LOG_SECRET_CHANGED), name);
  const auto before = DescribeControlValue(control, gSetupEntrySnapshot);
  const auto after = DescribeControlValue(control, gVariableCache);
  // Different bytes can read the same, for instance two unknown values that both fall back to the
  // first option; such a line would say nothing.
  if (!before || !after || before == after) return std::nullopt;
  return FormatText(u"%s [%s]->[%s]", name, *before, *after);
}

// The names of the options in their order, without the disabled and the hidden ones.
std::vector<std::u16string> ListOrder(VariableIndex index, ByteSpan order) {
  const bool boot = index == kVariableBootOrder;
  const uint16_t marker = boot ? gNextFreeBootOptionNumber : gNextFreeDriverOptionNumber;
  std::vector<std::u16string> names;
  // A single byte left at the end is ignored.
  for (ByteReader reader(order); reader.Remaining() >= sizeof(uint16_t);) {
    const auto number = reader.Read<uint16_t>();
    const BOOT_OPTION* option = boot ? FindBootOption(number) : FindDriverOption(number);
    // The marker is a number that no real option has yet, so it must not be listed as one.
    if (option != nullptr && number != marker && !option->IsHidden())
      names.push_back(GetBootOptionName(*option));
  }
  return names;
}

// The first `shown` names, and how many more there are.
std::u16string JoinNames(std::span<const std::u16string> names, size_t shown) {
  std::u16string text;
  for (const std::u16string& name : names.first(std::min(shown, names.size())))
    text += (text.empty() ? u"" : u", ") + name;
  if (shown < names.size())
    text += (text.empty() ? u"" : u", ") + FormatText(GetText(STR_LOG_MORE_NAMES), names.size() - shown);
  return text;
}

// The log's record has room for so many characters: names are left out whole from the end of the longer
// list until it fits, and counted.
std::u16string FitOrderRecord(const std::u16string& title, std::span<const std::u16string> before,
                              std::span<const std::u16string> after) {
  size_t shown_before = before.size();
  size_t shown_after = after.size();
  for (;;) {
    std::u16string record =
        FormatText(u"%s [%s]->[%s]", title, JoinNames(before, shown_before), JoinNames(after, shown_after));
    // Ends because every turn drops a name. When both lists are down to their counts, what is
    // still too long is cut.
    if (record.size() <= kLongestLine || (shown_before == 0 && shown_after == 0))
      return record.substr(0, kLongestLine);
    // On a tie the old list gives way first: 3 and 2 names go to 2 and 2, 1 and 2, then 1 and 1.
    // The larger count is above zero here, so it cannot wrap.
    size_t& longer = shown_before >= shown_after ? shown_before : shown_after;
    --longer;
  }
}

// Only the places up to the last that changed, so that the line stays short.
std::optional<ChangeLine> DescribeOrderChange(VariableIndex index, EFI_STRING_ID name) {
  if (index >= gSetupEntrySnapshot.Count() || SameBytes(gSetupEntrySnapshot[index], gVariableCache[index]))
    return std::nullopt;
  std::vector<std::u16string> before = ListOrder(index, gSetupEntrySnapshot[index]);
  std::vector<std::u16string> after = ListOrder(index, gVariableCache[index]);
  // From A, B, C to B, A, C the common C is dropped, leaving [A, B]->[B, A]. Lists that end
  // differently are kept whole.
  while (!before.empty() && !after.empty() && before.back() == after.back()) {
    before.pop_back();
    after.pop_back();
  }
  // The bytes differ but the visible names do not, as when just a hidden option moved.
  if (before.empty() && after.empty()) return std::nullopt;
  const std::u16string title = GetText(name);
  std::u16string text =
      FormatText(u"%s [%s]->[%s]", title, JoinNames(before, before.size()), JoinNames(after, after.size()));
  std::u16string record = FitOrderRecord(title, before, after);
  return ChangeLine{std::move(text), index, std::move(record)};
}

std::u16string RecordOf(const ChangeLine& line) {
  // Lines without a record of their own are cut at the limit.
  return line.Record.value_or(line.Text.substr(0, kLongestLine));
}

}  // namespace

std::u16string FormatTimeStamp() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  // The widths are minimums, so the year keeps its four digits.
  return FormatText(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour, now.Minute,
                    now.Second);
}

void TakeSetupEntrySnapshot() {
  // A second call keeps the first copy, so old values remain those from the entry into setup.
  if (gSetupEntrySnapshot.Exists()) return;
  // A part of the snapshot would log every setting that it misses as changed; without one nothing is logged.
  if (EFI_ERROR(gSetupEntrySnapshot.CopyFrom(gVariableCache))) gSetupEntrySnapshot = VariableCache();
}

void ForgetSetupEntrySnapshot() {
  gSetupEntrySnapshot.Free();
  ForgetDriverActions();
}

// Together with the destructor this brackets a stretch in which a driver may alter its own values.
// Those values are copied here; whatever moved by the end, without being the user's edit, becomes
// part of the snapshot and is not logged as a change.
DriverValuesKeptAsOld::DriverValuesKeptAsOld(EFI_HII_HANDLE driver_forms) {
  if (driver_forms == nullptr || !gSetupEntrySnapshot.Exists()) return;
  for (VariableIndex index = 0; index < gVariableTable.size() && index < gSetupEntrySnapshot.Count();
       ++index) {
    if (gVariableTable[index].HiiHandle == driver_forms)
      before_.emplace_back(index, ToVector(gVariableCache[index]));
  }
}

DriverValuesKeptAsOld::~DriverValuesKeptAsOld() {
  for (const auto& [index, before] : before_) {
    // The tables are tested again, as they may have changed since the constructor ran.
    if (index >= gSetupEntrySnapshot.Count() || index >= gVariableTable.size()) continue;
    const ByteSpan after = gVariableCache[index];
    ByteVector old = ToVector(gSetupEntrySnapshot[index]);
    if (old.size() < after.size()) old.resize(after.size());
    const ByteVector& edited = gVariableTable[index].EditedBytes;
    bool moved = false;
    for (size_t i = 0; i < after.size(); ++i) {
      // Bytes that the variable gained in the meantime count as the driver's.
      const bool by_driver = i >= before.size() || before[i] != after[i];
      // With {1, 2, 3} before, {1, 5, 6} after and the last byte marked as edited, the 5 goes into
      // the snapshot, while the last byte keeps its old value and still shows as a change.
      if (by_driver && (i >= edited.size() || edited[i] == 0)) {
        old[i] = after[i];
        moved = true;
      }
    }
    if (moved) gSetupEntrySnapshot.Replace(index, old);
  }
}

std::u16string DescribeDriverAction(const CONTROL_INFO& control) {
  const PAGE_INFO* page = GetPageInfo(control.PageId);
  const std::u16string title =
      page != nullptr ? StripAnsiColorSequences(GetText(page->HiiHandle, page->TitleId)) : u"";
  const std::u16string name = NameOf(control);
  // The title is left out when it would repeat the name, which can itself be the title of the
  // page.
  return title.empty() || title == name ? name : title + u": " + name;
}

void NoteDriverAction(const CONTROL_INFO& control, const std::u16string& description) {
  if (IsOwnForm(control)) return;
  std::u16string text = FormatText(GetText(STR_LOG_DONE), description);
  // Doing the same thing twice gives one line.
  if (std::ranges::find(gDriverActions, text, &ChangeLine::Text) == gDriverActions.end())
    gDriverActions.push_back({std::move(text), control.Variable});
}

void ForgetDriverActions() {
  gDriverActions.clear();
}

std::vector<ChangeLine> BuildChangeLines() {
  std::vector<ChangeLine> lines;
  // Exact places, so that two questions over one setting give one line. As the shown pass comes
  // before the hidden one, the wording that the user knows wins.
  std::vector<StoredPlace> described;
  // Compared by overlap instead, so a secret is named once even if another question covers a part
  // of it.
  std::vector<StoredPlace> secrets;
  // Different places can still give the same words, and those are listed once.
  const auto add = [&lines](ChangeLine line) {
    if (std::ranges::find(lines, line.Text, &ChangeLine::Text) == lines.end())
      lines.push_back(std::move(line));
  };
  enum class Pass { Passwords, Shown, Hidden };
  // Passwords first, which name the bytes that they share with others; then what the user sees; then what
  // changed out of sight, such as the settings of a tuning profile.
  for (const Pass pass : {Pass::Passwords, Pass::Shown, Pass::Hidden}) {
    ForEachControl([&](const CONTROL_INFO& control) {
      // Passwords belong to the first pass alone, hidden or not; the second test sorts the rest by
      // visibility.
      if ((control.Type == CONTROL_TYPE_PASSWORD) != (pass == Pass::Passwords) || !IsChanged(control)) return;
      if (pass != Pass::Passwords &&
          (EvaluateControlCondition(control) != CONDITION_SUPPRESSED) != (pass == Pass::Shown))
        return;
      const StoredPlace place = PlaceOf(control);
      if (std::ranges::find(described, place) != described.end()) return;
      const bool secret = IsSecretQuestion(control);
      if (secret &&
          std::ranges::any_of(secrets, [&](const StoredPlace& other) { return other.Overlaps(place); }))
        return;
      auto text = DescribeChange(control, secret);
      // The place is not marked as described, so another question over the same bytes can still
      // give a line.
      if (!text) return;
      described.push_back(place);
      if (secret) secrets.push_back(place);
      // The mark goes behind a record that the log may cut, so that it stays.
      if (IsCarriedOutAtOnce(control)) {
        // Cutting the text to 49 characters leaves about half of the record for the mark.
        std::u16string record = FormatText(GetText(STR_LOG_DONE), text->substr(0, kLongestLine / 2));
        add({FormatText(GetText(STR_LOG_DONE), *text), control.Variable, record.substr(0, kLongestLine)});
      } else {
        add({std::move(*text), control.Variable, std::nullopt});
      }
    });
  }
  for (const auto& [index, name] : kLoggedOrders) {
    if (auto line = DescribeOrderChange(index, name)) add(std::move(*line));
  }
  for (const ChangeLine& action : gDriverActions) add(action);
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
  std::vector<std::u16string> records;
  // Records are taken here, not texts, so that orders are shortened by whole names.
  for (const ChangeLine& line : lines) records.push_back(RecordOf(line));
  return WriteChangeLog(records);
}

EFI_STATUS WriteChangeLog(const std::vector<std::u16string>& lines) {
  // Nothing changed, so the log of an earlier save stays in place.
  if (lines.empty()) return EFI_SUCCESS;
  ByteWriter log;
  log.Utf16String(FormatTimeStamp());
  for (const std::u16string& line : lines) log.Utf16String(line.substr(0, kLongestLine));
  // Within a save, the log is written once the settings that it lists are.
  if (!SaveTransaction::IsOpen())
    return WriteVariable(kChangeLogName, gVemoVariableGuid, kVariableStoredRuntime, log.View());
  SaveTransaction::WriteLast({kChangeLogName, gVemoVariableGuid, kVariableStoredRuntime, log.Take()});
  // Says that the log is queued; whether it gets written is known when the transaction ends.
  return EFI_SUCCESS;
}

bool IsSecretQuestion(const CONTROL_INFO& control) {
  if (control.Type == CONTROL_TYPE_PASSWORD) return true;
  // A question without bytes has nothing to hide unless it is a password. The texts are tried
  // before the walk over the pages.
  return control.Width != 0 && (SpeaksOfSecrets(control) || SharesPasswordBytes(control));
}

std::vector<std::u16string> ReadChangeLog() {
  // A missing log reads as no lines. Otherwise the first line is the time.
  const Buffer log = ReadVariable(kChangeLogName, gVemoVariableGuid).value_or(Buffer());
  std::vector<std::u16string> lines;
  for (ByteSpan rest = log; rest.size() >= sizeof(char16_t);) {
    lines.push_back(TextFromBytes(rest));
    // Steps over the text and its terminator: "AB" takes 6 bytes. An empty text still moves on by
    // 2, so the loop ends.
    rest = SliceBytes(rest, (lines.back().size() + 1) * sizeof(char16_t));
  }
  return lines;
}

std::optional<std::u16string> DescribeControlValue(const CONTROL_INFO& control, const VariableCache& values) {
  // Tested here as well as in BuildChangeLines, so no caller gets a secret's value.
  if (IsSecretQuestion(control)) return std::nullopt;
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
      // Other kinds of question have no value in words, and DescribeChange gives no line for them.
      return std::nullopt;
  }
}

std::u16string DescribeControlPrompt(const CONTROL_INFO& control) {
  std::u16string prompt = StripAnsiColorSequences(GetText(control.HiiHandle, control.PromptId));
  // A prompt of nothing but blanks is erased whole here; the next step then erases from 0, which
  // an empty text allows.
  prompt.erase(0, prompt.find_first_not_of(u' '));
  prompt.erase(prompt.find_last_not_of(u' ') + 1);
  return prompt;
}
