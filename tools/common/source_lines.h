// The line-based text files that describe strings and volumes: words and quoted texts, "#" comments.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/base.h"

namespace tools {

struct SourceLine {
  std::string Where;  // "file:line", for messages
  size_t Indent;
  // A quoted text is one word, without its quotes and with \n, \r, \t, \e, \\, \" and \uXXXX resolved.
  std::vector<std::string> Words;
};

// Blank lines and comments are left out.
std::vector<SourceLine> SplitSourceLines(const std::string& file_name, std::string_view text);

// These fail the build on malformed input.
EFI_GUID ParseGuid(const std::string& where, std::string_view text);
uint64_t ParseNumber(const std::string& where, std::string_view text);
std::u16string Utf8ToUtf16(const std::string& where, std::string_view text);

}  // namespace tools
