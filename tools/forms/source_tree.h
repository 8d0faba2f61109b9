// The lines of a board description, nested by their indentation, and a cursor over one line's words.
#pragma once

#include "tools/common/files.h"
#include "tools/common/source_lines.h"

namespace tools {

struct SourceNode {
  std::string Where;
  std::vector<std::string> Words;
  std::vector<SourceNode> Children;
};

std::vector<SourceNode> ParseSourceTree(const std::string& file_name, std::string_view text);

// Every member that cannot give what it is asked for fails the build.
class WordReader {
 public:
  explicit WordReader(const SourceNode& node) : node_(node) {}

  const std::string& Where() const { return node_.Where; }
  bool AtEnd() const { return next_ == node_.Words.size(); }

  const std::string& Word();
  uint64_t Number(uint64_t maximum = UINT64_MAX);
  EFI_GUID Guid() { return ParseGuid(Where(), Word()); }

  // Steps over the next word when it is this one.
  bool Accept(std::string_view word);
  void ExpectEnd() const;

 private:
  const SourceNode& node_;
  size_t next_ = 0;
};

// The row of a table whose `Name` is the word.
template <typename Table>
auto& FindByName(const std::string& where, Table& table, const std::string& name, const std::string& what) {
  for (auto& row : table) {
    if (row.Name == name) return row;
  }
  Fail(where, "unknown " + what + " " + name);
}

template <typename Table>
void CheckNameIsNew(const std::string& where, const Table& table, const std::string& name) {
  for (const auto& row : table) {
    if (row.Name == name) Fail(where, name + " is defined twice");
  }
}

}  // namespace tools
