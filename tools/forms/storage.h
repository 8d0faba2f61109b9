// What a board description says about storage: sets of named values, record layouts and variables.
// resources/forms/README.md gives the syntax.
#pragma once

#include <deque>
#include <optional>

#include "engine/data/setup_data_records.h"
#include "tools/forms/source_tree.h"

namespace tools {

struct Option {
  std::string Name;  // empty in a run of plain numbers
  uint64_t Value;
  std::string TextKey;  // empty for a value that no list shows
};

struct OptionSet {
  std::string Name;
  size_t Width;
  std::vector<Option> Options;
};

struct Record;

struct Field {
  std::string Name;
  size_t Offset;
  std::string CppType;
  size_t ElementSize;
  std::optional<size_t> Count;  // of an array
  const OptionSet* Options = nullptr;
  const Record* Nested = nullptr;

  size_t Size() const { return ElementSize * Count.value_or(1); }
};

struct Record {
  std::string Name;
  std::vector<Field> Fields;  // by offset
  // The whole record at its two kinds of default; their size is the record's.
  ByteVector Standard;
  ByteVector FailSafe;

  size_t Size() const { return Standard.size(); }
};

// Makes the rows whose condition tests the variable into rows that the setup driver fills or acts on.
struct SpecialRole {
  SPECIAL_CONTROL_KIND Kind;
  std::u16string LaunchPaths;
};

struct Variable {
  std::string Name;
  std::string StoredName;
  EFI_GUID Guid;
  Record Layout;
  uint32_t Attributes = 0;
  std::optional<uint16_t> Index;  // in the setup driver's table; without one it is not cached
  uint16_t StoreId = 0;
  bool CreatedByBoard = false;
  bool BufferStore = false;
  bool NeverSaved = false;
  std::optional<SpecialRole> Special;
};

// One field, or one element of it, of a variable: "Nimbo.Fans[1].Mode".
struct FieldRef {
  std::string Path;
  const Variable* Owner;
  const Field* Declaration;
  size_t Offset;
  size_t Size;

  uint64_t ValueIn(ByteSpan image) const;
};

class Storage {
 public:
  // Returns false for a block that is not about storage.
  bool Declare(const SourceNode& block);

  FieldRef Resolve(const std::string& where, const std::string& path) const;

  const std::deque<OptionSet>& OptionSets() const { return option_sets_; }
  const std::deque<Record>& Records() const { return records_; }
  const std::deque<Variable>& Variables() const { return variables_; }

 private:
  void DeclareOptions(WordReader& words, const SourceNode& block);
  void DeclareRecord(WordReader& words, const SourceNode& block);
  void DeclareVariable(WordReader& words, const SourceNode& block);
  void DeclareField(Record& record, const SourceNode& line) const;
  void SetFieldType(Field& field, const std::string& where, const std::string& type) const;
  void CheckVariableIsNew(const std::string& where, const Variable& variable) const;

  // Fields point into these, so they must not move.
  std::deque<OptionSet> option_sets_;
  std::deque<Record> records_;
  std::deque<Variable> variables_;
};

// Of a field that many bytes wide.
uint64_t LargestValue(size_t width);

// A number, or the name of one of the field's options; it must be a value that the field can hold.
uint64_t ParseFieldValue(const std::string& where, const Field& field, const std::string& word);

}  // namespace tools
