#include "engine/text/escape_sequences.h"

#include <algorithm>
#include <array>

#include "platform/uefi/simple_text_output.h"

namespace {

constexpr std::u16string_view kIntroducer = u"\x1B[";
constexpr std::u16string_view kSpeltIntroducer = u"\\x1b[";
constexpr size_t kLongestSequence = 11;

constexpr uint8_t kForegroundMask = 0x0F;
constexpr int kBackgroundShift = 4;

// The ANSI code of each UEFI colour.
using ColorCodes = std::array<uint32_t, 8>;
constexpr ColorCodes kForegroundCodes = {30, 34, 32, 36, 31, 35, 33, 37};
constexpr ColorCodes kBackgroundCodes = {40, 44, 42, 46, 41, 45, 43, 47};

uint8_t ColorOf(const ColorCodes& codes, uint32_t code) {
  const auto found = std::ranges::find(codes, code);
  return found == codes.end() ? EFI_BLACK : static_cast<uint8_t>(found - codes.begin());
}

}  // namespace

uint8_t EscapeSequence::Apply(uint8_t attribute) const {
  uint8_t foreground = attribute & kForegroundMask;
  uint8_t background = attribute & ~kForegroundMask;
  if (Last) background = ColorOf(kBackgroundCodes, *Last) << kBackgroundShift;
  if (Second) foreground = ColorOf(kForegroundCodes, *Second);
  if (First) foreground = (foreground & ~EFI_BRIGHT) | (*First % 2 != 0 ? EFI_BRIGHT : 0);
  return foreground | background;
}

std::optional<EscapeSequence> ParseEscapeSequence(std::u16string_view text) {
  if (!text.starts_with(kIntroducer)) return std::nullopt;
  const size_t end = text.substr(0, kLongestSequence).find(u'm');
  if (end == text.npos) return std::nullopt;

  EscapeSequence sequence;
  sequence.Length = end + 1;
  size_t separators = 0;
  std::optional<uint32_t> number;
  for (const char16_t character : text.substr(kIntroducer.size(), end - kIntroducer.size())) {
    if (character != u';') {
      number = number.value_or(0) * 10 + (character - u'0');
      continue;
    }
    if (separators == 0) sequence.First = number;
    if (separators == 1) sequence.Second = number;
    ++separators;
    number.reset();
  }
  sequence.Last = number;
  return sequence;
}

std::u16string CopyLastEscapeSequence(std::u16string_view text) {
  for (size_t start = text.size(); start-- > 0;) {
    const std::u16string_view rest = text.substr(start);
    if (const auto sequence = ParseEscapeSequence(rest))
      return std::u16string(rest.substr(0, sequence->Length));
  }
  return {};
}

std::u16string StripAnsiColorSequences(std::u16string_view text) {
  std::u16string plain;
  while (!text.empty()) {
    const bool introduced = text.starts_with(kIntroducer) || text.starts_with(kSpeltIntroducer);
    const size_t end = introduced ? text.find(u'm') : text.npos;
    if (end == text.npos) plain += text.front();
    text.remove_prefix(end == text.npos ? 1 : end + 1);
  }
  return plain;
}
