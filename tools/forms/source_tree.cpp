#include "tools/forms/source_tree.h"

namespace tools {
namespace {

// Takes the lines that are indented like the first one, each with the deeper lines that follow it.
std::vector<SourceNode> TakeBlock(std::span<const SourceLine>& lines) {
  std::vector<SourceNode> block;
  const size_t indent = lines.front().Indent;
  while (!lines.empty() && lines.front().Indent >= indent) {
    const SourceLine& line = lines.front();
    if (line.Indent != indent) Fail(line.Where, "the indentation matches no line above");
    lines = lines.subspan(1);
    block.push_back({line.Where, line.Words, {}});
    if (!lines.empty() && lines.front().Indent > indent) block.back().Children = TakeBlock(lines);
  }
  return block;
}

}  // namespace

std::vector<SourceNode> ParseSourceTree(const std::string& file_name, std::string_view text) {
  const std::vector<SourceLine> lines = SplitSourceLines(file_name, text);
  if (lines.empty()) return {};
  if (lines.front().Indent != 0) Fail(lines.front().Where, "the first line is indented");
  std::span<const SourceLine> rest = lines;
  return TakeBlock(rest);
}

const std::string& WordReader::Word() {
  if (AtEnd()) Fail(Where(), "something is missing after " + node_.Words.back());
  return node_.Words[next_++];
}

uint64_t WordReader::Number(uint64_t maximum) {
  const uint64_t number = ParseNumber(Where(), Word());
  if (number > maximum) Fail(Where(), std::to_string(number) + " is above " + std::to_string(maximum));
  return number;
}

bool WordReader::Accept(std::string_view word) {
  if (AtEnd() || node_.Words[next_] != word) return false;
  ++next_;
  return true;
}

void WordReader::ExpectEnd() const {
  if (!AtEnd()) Fail(Where(), "unexpected " + node_.Words[next_]);
}

}  // namespace tools
