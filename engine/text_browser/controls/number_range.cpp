#include "engine/text_browser/controls/number_range.h"

#include <algorithm>
#include <climits>

#include "engine/ifr/ifr_fields.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"

namespace {

// The rank of a signed zero.
constexpr uint64_t kSignBit = uint64_t{1} << 63;

}  // namespace

NumberRange::NumberRange(const CONTROL_INFO& question)
    : display_(GetNumberDisplay(question.Opcode)),
      unused_bits_((sizeof(uint64_t) - std::clamp<size_t>(question.Width, 1, sizeof(uint64_t))) * CHAR_BIT),
      lowest_(Rank(GetQuestionMinimum(question.Opcode))),
      highest_(Rank(GetQuestionMaximum(question.Opcode))),
      step_(GetQuestionStep(question.Opcode)) {}

bool NumberRange::IsDigit(char16_t character) const {
  return HexDigitValue(character).value_or(Radix()) < Radix();
}

uint64_t NumberRange::Clamp(uint64_t value) const {
  return ValueOfRank(std::min(std::max(Rank(value), lowest_), highest_));
}

std::optional<uint64_t> NumberRange::StepNumericValue(uint64_t value, bool increase) const {
  const uint64_t rank = Rank(value);
  if (!Holds(rank) || step_ > (increase ? highest_ - rank : rank - lowest_)) return std::nullopt;
  return ValueOfRank(increase ? rank + step_ : rank - step_);
}

std::u16string NumberRange::FormatNumericValue(uint64_t value) const {
  if (IsSigned()) return FormatText(u"%ld", Rank(value) - kSignBit);
  return display_ == EFI_IFR_DISPLAY_UINT_HEX ? FormatText(u"%lx", value) : FormatUnsigned(value);
}

std::optional<uint64_t> NumberRange::Parse(std::u16string_view text) const {
  const bool negative = text.starts_with(u'-');
  if (text.empty() || (negative && text.rfind(u'-') != 0)) return ValueOfRank(lowest_);
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  uint64_t magnitude = 0;
  for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1)) {
    const uint64_t digit = *HexDigitValue(text.front());
    if (magnitude > (UINT64_MAX - digit) / Radix()) return std::nullopt;
    magnitude = magnitude * Radix() + digit;
  }
  const uint64_t zero = Rank(0);
  if (magnitude > (negative ? zero : UINT64_MAX - zero)) return std::nullopt;
  const uint64_t rank = negative ? zero - magnitude : zero + magnitude;
  if (!Holds(rank)) return std::nullopt;
  return ValueOfRank(rank);
}

uint64_t NumberRange::Rank(uint64_t value) const {
  if (!IsSigned()) return value;
  return static_cast<uint64_t>(static_cast<int64_t>(value << unused_bits_) >> unused_bits_) + kSignBit;
}

uint64_t NumberRange::ValueOfRank(uint64_t rank) const {
  return IsSigned() ? (rank - kSignBit) << unused_bits_ >> unused_bits_ : rank;
}
