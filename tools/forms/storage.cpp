#include "tools/forms/storage.h"

#include "platform/support/variables.h"

namespace tools {
namespace {

constexpr size_t kLongestVariableName = sizeof(STORED_VARIABLE_INFO::Name) / sizeof(char16_t) - 1;

struct PlainType {
  std::string_view Name;
  const char* CppType;
  size_t Size;
};
constexpr PlainType kPlainTypes[] = {
    {"u8", "uint8_t", 1},   {"u16", "uint16_t", 2},  {"u32", "uint32_t", 4},
    {"u64", "uint64_t", 8}, {"char", "char16_t", 2},
};

struct NamedNumber {
  std::string_view Name;
  uint32_t Value;
};
constexpr NamedNumber kAttributes[] = {
    {"stored", kVariableStoredBootTime},
    {"stored-runtime", kVariableStoredRuntime},
    {"volatile", kVariableBootTime},
    {"volatile-runtime", kVariableRuntime},
};
constexpr NamedNumber kSpecialKinds[] = {
    {"boot-list", SPECIAL_KIND_BOOT_OPTION},
    {"board-action", SPECIAL_KIND_BOARD_ACTION},
    {"tool-list", SPECIAL_KIND_DRIVER_TABLE},
    {"languages", SPECIAL_KIND_LANGUAGE},
    {"legacy-groups", SPECIAL_KIND_LEGACY_GROUP},
    {"drives", SPECIAL_KIND_DRIVE_SECURITY},
    {"driver-pages", SPECIAL_KIND_DRIVER_FORMS},
    {"health-drivers", SPECIAL_KIND_HEALTH_DRIVER},
    {"health-controllers", SPECIAL_KIND_HEALTH_CONTROLLER},
    {"driver-list", SPECIAL_KIND_DRIVER_OPTION},
};

// "Name[3]" gives "Name" and 3.
std::pair<std::string, std::optional<size_t>> SplitSubscript(const std::string& where,
                                                             const std::string& word) {
  const size_t open = word.find('[');
  if (open == word.npos || !word.ends_with(']')) return {word, std::nullopt};
  return {word.substr(0, open), ParseNumber(where, word.substr(open + 1, word.size() - open - 2))};
}

void AddOption(OptionSet& set, const std::string& where, Option option) {
  if (!option.Name.empty()) CheckNameIsNew(where, set.Options, option.Name);
  if (std::ranges::count(set.Options, option.Value, &Option::Value) != 0)
    Fail(where, set.Name + " has the value " + std::to_string(option.Value) + " twice");
  set.Options.push_back(std::move(option));
}

void AddNumberRun(OptionSet& set, WordReader& words) {
  const uint64_t first = words.Number();
  const uint64_t last = words.Number(LargestValue(set.Width));
  const uint64_t step = words.Accept("step") ? words.Number() : 1;
  for (uint64_t value = first; value <= last; value += step)
    AddOption(set, words.Where(), {"", value, "STR_NUMBER_" + std::to_string(value)});
}

// A text is one word; a record is given as its bytes; anything else is one word for each element.
ByteVector ReadDefault(WordReader& words, const Field& field) {
  ByteWriter value;
  if (field.CppType == "char16_t") {
    value.Bytes(BytesOfElements(Utf8ToUtf16(words.Where(), words.Word())));
    if (value.Size() > field.Size()) Fail(words.Where(), "the default of " + field.Name + " is too long");
    return value.Fill(field.Size() - value.Size()).Take();
  }
  while (value.Size() < field.Size()) {
    if (field.Nested != nullptr) {
      value.Write(static_cast<uint8_t>(words.Number(UINT8_MAX)));
    } else {
      const uint64_t element = ParseFieldValue(words.Where(), field, words.Word());
      value.Bytes(BytesOf(element).first(field.ElementSize));
    }
  }
  return value.Take();
}

void SetDefaults(Record& record, const Field& field, WordReader& words) {
  const auto standard = MutableByteSpan(record.Standard).subspan(field.Offset, field.Size());
  const auto fail_safe = MutableByteSpan(record.FailSafe).subspan(field.Offset, field.Size());
  for (size_t at = 0; field.Nested != nullptr && at < field.Size(); at += field.ElementSize) {
    CopyBytes(standard.subspan(at), field.Nested->Standard);
    CopyBytes(fail_safe.subspan(at), field.Nested->FailSafe);
  }
  if (words.Accept("=")) {
    CopyBytes(standard, ReadDefault(words, field));
    CopyBytes(fail_safe, standard);
  } else if (field.Options != nullptr) {
    ParseFieldValue(words.Where(), field, "0");
  }
  if (words.Accept("fail-safe")) CopyBytes(fail_safe, ReadDefault(words, field));
}

Record StartRecord(WordReader& words) {
  const std::string name = words.Word();
  const ByteVector zeros(words.Number(UINT16_MAX));
  words.ExpectEnd();
  return {name, {}, zeros, zeros};
}

void ReadUsage(Variable& variable, WordReader& words) {
  variable.Attributes = FindByName(words.Where(), kAttributes, words.Word(), "kind of storage").Value;
  variable.CreatedByBoard = words.Accept("created");
  variable.BufferStore = words.Accept("buffer");
  variable.NeverSaved = words.Accept("never-saved");
}

void ReadVariableProperty(Variable& variable, const SourceNode& line) {
  WordReader words(line);
  if (words.Accept("name")) {
    variable.StoredName = words.Word();
    variable.Guid = words.Guid();
  } else if (words.Accept("index")) {
    variable.Index = words.Number(UINT8_MAX);
    variable.StoreId = words.Accept("store-id") ? words.Number(UINT16_MAX) : *variable.Index + 1;
  } else if (words.Accept("storage")) {
    ReadUsage(variable, words);
  } else if (words.Accept("special")) {
    const uint32_t kind = FindByName(line.Where, kSpecialKinds, words.Word(), "special kind").Value;
    variable.Special = {SPECIAL_CONTROL_KIND{kind}, {}};
  } else if (words.Accept("launches")) {
    variable.Special = {SPECIAL_KIND_NONE, Utf8ToUtf16(line.Where, words.Word())};
  }
  words.ExpectEnd();
}

}  // namespace

uint64_t LargestValue(size_t width) {
  return UINT64_MAX >> (8 * (sizeof(uint64_t) - std::min(width, sizeof(uint64_t))));
}

uint64_t ParseFieldValue(const std::string& where, const Field& field, const std::string& word) {
  if (field.Options != nullptr && !word.empty() && std::isdigit(word.front()) == 0)
    return FindByName(where, field.Options->Options, word, "value of " + field.Name + ":").Value;
  const uint64_t value = ParseNumber(where, word);
  const bool possible = field.Options != nullptr
                            ? std::ranges::count(field.Options->Options, value, &Option::Value) != 0
                            : value <= LargestValue(field.ElementSize);
  if (!possible) Fail(where, word + " is out of range for " + field.Name);
  return value;
}

uint64_t FieldRef::ValueIn(ByteSpan image) const {
  uint64_t value = 0;
  CopyBytes(MutableBytesOf(value), image.subspan(Offset, Size));
  return value;
}

bool Storage::Declare(const SourceNode& block) {
  WordReader words(block);
  if (words.Accept("options")) {
    DeclareOptions(words, block);
  } else if (words.Accept("record")) {
    DeclareRecord(words, block);
  } else if (words.Accept("variable")) {
    DeclareVariable(words, block);
  } else {
    return false;
  }
  return true;
}

void Storage::DeclareOptions(WordReader& words, const SourceNode& block) {
  OptionSet set{words.Word(), words.Accept("u16") ? sizeof(uint16_t) : sizeof(uint8_t), {}};
  words.ExpectEnd();
  CheckNameIsNew(block.Where, option_sets_, set.Name);
  for (const SourceNode& line : block.Children) {
    WordReader option(line);
    if (option.Accept("numbers")) {
      AddNumberRun(set, option);
    } else {
      const uint64_t value = option.Number(LargestValue(set.Width));
      AddOption(set, line.Where, {option.Word(), value, option.AtEnd() ? "" : option.Word()});
    }
    option.ExpectEnd();
  }
  option_sets_.push_back(std::move(set));
}

void Storage::DeclareRecord(WordReader& words, const SourceNode& block) {
  Record record = StartRecord(words);
  CheckNameIsNew(block.Where, records_, record.Name);
  for (const SourceNode& line : block.Children) DeclareField(record, line);
  records_.push_back(std::move(record));
}

void Storage::DeclareVariable(WordReader& words, const SourceNode& block) {
  Variable variable{.Name = words.Word(), .Layout = StartRecord(words)};
  for (const SourceNode& line : block.Children) {
    if (std::isupper(line.Words.front().front()) != 0) {
      DeclareField(variable.Layout, line);
    } else {
      ReadVariableProperty(variable, line);
    }
  }
  if (variable.StoredName.empty() || variable.StoredName.size() > kLongestVariableName)
    Fail(block.Where, variable.Name + " needs a name of 1 to 39 characters");
  if (variable.Attributes == 0) Fail(block.Where, variable.Name + " does not say what its storage is");
  CheckVariableIsNew(block.Where, variable);
  variables_.push_back(std::move(variable));
}

void Storage::CheckVariableIsNew(const std::string& where, const Variable& variable) const {
  CheckNameIsNew(where, variables_, variable.Name);
  for (const Variable& other : variables_) {
    if (other.StoredName == variable.StoredName && other.Guid == variable.Guid)
      Fail(where, variable.Name + " has the name and GUID of " + other.Name);
    if (variable.Index && (other.Index == variable.Index || other.StoreId == variable.StoreId))
      Fail(where, variable.Name + " has the index or store id of " + other.Name);
  }
}

void Storage::SetFieldType(Field& field, const std::string& where, const std::string& type) const {
  if (const auto plain = std::ranges::find(kPlainTypes, type, &PlainType::Name);
      plain != std::end(kPlainTypes)) {
    field.CppType = plain->CppType;
    field.ElementSize = plain->Size;
  } else if (const auto record = std::ranges::find(records_, type, &Record::Name); record != records_.end()) {
    field.Nested = &*record;
    field.CppType = record->Name;
    field.ElementSize = record->Size();
  } else {
    field.Options = &FindByName(where, option_sets_, type, "type");
    field.ElementSize = field.Options->Width;
    field.CppType = std::ranges::find(kPlainTypes, field.ElementSize, &PlainType::Size)->CppType;
  }
}

void Storage::DeclareField(Record& record, const SourceNode& line) const {
  WordReader words(line);
  Field field{.Name = words.Word()};
  CheckNameIsNew(line.Where, record.Fields, field.Name);
  const auto [type, count] = SplitSubscript(line.Where, words.Word());
  SetFieldType(field, line.Where, type);
  field.Count = count;

  const Field* previous = record.Fields.empty() ? nullptr : &record.Fields.back();
  const size_t first_free = previous == nullptr ? 0 : previous->Offset + previous->Size();
  field.Offset = words.Accept("at") ? words.Number(UINT16_MAX) : first_free;
  if (field.Offset < first_free) Fail(line.Where, field.Name + " overlaps or precedes " + previous->Name);
  if (field.Offset + field.Size() > record.Size())
    Fail(line.Where, field.Name + " reaches past the end of " + record.Name);

  SetDefaults(record, field, words);
  words.ExpectEnd();
  record.Fields.push_back(std::move(field));
}

FieldRef Storage::Resolve(const std::string& where, const std::string& path) const {
  size_t dot = path.find('.');
  FieldRef ref{path, &FindByName(where, variables_, path.substr(0, dot), "variable")};
  const Record* record = &ref.Owner->Layout;
  while (record != nullptr && dot != path.npos) {
    const size_t start = dot + 1;
    dot = path.find('.', start);
    const auto [name, element] = SplitSubscript(where, path.substr(start, dot - start));
    const Field& field = FindByName(where, record->Fields, name, "field");
    if (element && *element >= field.Count.value_or(0)) Fail(where, path + " is outside its array");
    ref.Declaration = &field;
    ref.Offset += field.Offset + element.value_or(0) * field.ElementSize;
    ref.Size = element ? field.ElementSize : field.Size();
    record = field.Nested;
  }
  if (record != nullptr || dot != path.npos) Fail(where, path + " does not name a value");
  return ref;
}

}  // namespace tools
