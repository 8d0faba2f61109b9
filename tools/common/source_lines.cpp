#include "tools/common/source_lines.h"

#include <bit>
#include <charconv>

#include "tools/common/files.h"

namespace tools {
namespace {

constexpr uint8_t kContinuationMark = 0x80;
constexpr uint8_t kContinuationMask = 0x3F;
constexpr int kContinuationBits = 6;

uint64_t ParseDigits(const std::string& where, std::string_view digits, int base) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (error != std::errc() || end != digits.data() + digits.size())
    Fail(where, "malformed number " + std::string(digits));
  return value;
}

// Always in the three-byte form, which Utf8ToUtf16 takes for any value.
std::string EncodeCharacter(uint64_t character) {
  constexpr uint8_t kThreeByteMark = 0xE0;
  return {static_cast<char>(kThreeByteMark | character >> 2 * kContinuationBits),
          static_cast<char>(kContinuationMark | (character >> kContinuationBits & kContinuationMask)),
          static_cast<char>(kContinuationMark | (character & kContinuationMask))};
}

std::string_view Take(std::string_view& text, size_t count) {
  const std::string_view taken = text.substr(0, count);
  text.remove_prefix(taken.size());
  return taken;
}

std::string TakeEscape(const std::string& where, std::string_view& line) {
  constexpr std::string_view kNames = "nrte\\\"";
  constexpr std::string_view kValues = "\n\r\t\x1b\\\"";
  const std::string_view name = Take(line, 1);
  if (name == "u") return EncodeCharacter(ParseDigits(where, Take(line, 4), 16));
  if (name.empty() || kNames.find(name) == std::string_view::npos)
    Fail(where, "unknown escape \\" + std::string(name));
  return {kValues[kNames.find(name)]};
}

std::string TakeQuoted(const std::string& where, std::string_view& line) {
  std::string text;
  Take(line, 1);
  for (std::string_view next; (next = Take(line, 1)) != "\"";) {
    if (next.empty()) Fail(where, "the closing quote is missing");
    text += next == "\\" ? TakeEscape(where, line) : std::string(next);
  }
  return text;
}

}  // namespace

std::vector<SourceLine> SplitSourceLines(const std::string& file_name, std::string_view text) {
  std::vector<SourceLine> lines;
  for (int number = 1; !text.empty(); ++number) {
    std::string_view rest = Take(text, text.find('\n'));
    Take(text, 1);
    SourceLine line{
        file_name + ":" + std::to_string(number), Take(rest, rest.find_first_not_of(' ')).size(), {}};
    while (!rest.empty() && !rest.starts_with('#')) {
      line.Words.push_back(rest.starts_with('"') ? TakeQuoted(line.Where, rest)
                                                 : std::string(Take(rest, rest.find(' '))));
      Take(rest, rest.find_first_not_of(' '));
    }
    if (!line.Words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

EFI_GUID ParseGuid(const std::string& where, std::string_view text) {
  std::string digits(text);
  if (std::erase(digits, '-') != 4 || digits.size() != 2 * sizeof(EFI_GUID))
    Fail(where, "malformed GUID " + std::string(text));
  std::string_view rest = digits;
  const auto field = [&]<typename T>(T) {
    return static_cast<T>(ParseDigits(where, Take(rest, 2 * sizeof(T)), 16));
  };
  EFI_GUID guid{field(uint32_t{}), field(uint16_t{}), field(uint16_t{}), {}};
  for (uint8_t& byte : guid.Data4) byte = field(byte);
  return guid;
}

uint64_t ParseNumber(const std::string& where, std::string_view text) {
  return text.starts_with("0x") ? ParseDigits(where, text.substr(2), 16) : ParseDigits(where, text, 10);
}

std::u16string Utf8ToUtf16(const std::string& where, std::string_view text) {
  std::u16string wide;
  while (!text.empty()) {
    const auto lead = static_cast<uint8_t>(Take(text, 1).front());
    const size_t length = std::countl_one(lead);
    if (length == 1 || length > 3 || length > text.size() + 1)
      Fail(where, "the firmware cannot show this character");
    uint32_t character = lead & (0xFF >> length);
    for (const char next : Take(text, length == 0 ? 0 : length - 1))
      character = character << kContinuationBits | (next & kContinuationMask);
    wide += static_cast<char16_t>(character);
  }
  return wide;
}

}  // namespace tools
