// The values of a numeric question: signed or unsigned, of its width, between its limits.
#pragma once

#include <optional>
#include <string>

#include "engine/data/setup_tables.h"

// Values go in and come out as the question stores them.
class NumberRange {
 public:
  explicit NumberRange(const CONTROL_INFO& question);

  bool IsSigned() const { return display_ == EFI_IFR_DISPLAY_INT_DEC; }
  bool CanStep() const { return step_ != 0; }
  bool IsDigit(char16_t character) const;

  bool IsNumericInRange(uint64_t value) const { return Holds(Rank(value)); }
  uint64_t Clamp(uint64_t value) const;

  // Nothing when the step would pass a limit.
  std::optional<uint64_t> StepNumericValue(uint64_t value, bool increase) const;

  std::u16string FormatNumericValue(uint64_t value) const;

  // Nothing for a number outside the limits, however long. A text without a number gives the minimum.
  std::optional<uint64_t> Parse(std::u16string_view text) const;

 private:
  // Ranks are unsigned and in the order of the values, signed or not.
  uint64_t Rank(uint64_t value) const;
  uint64_t ValueOfRank(uint64_t rank) const;
  bool Holds(uint64_t rank) const { return rank >= lowest_ && rank <= highest_; }
  uint64_t Radix() const { return display_ == EFI_IFR_DISPLAY_UINT_HEX ? 16 : 10; }

  uint8_t display_;
  size_t unused_bits_;
  uint64_t lowest_;
  uint64_t highest_;
  uint64_t step_;
};
