#include "gui/toolkit/widgets/number_range.h"

#include <algorithm>

NumberRange::NumberRange(const ITEM_RANGE& range, ITEM_VALUE_TYPE type)
    : minimum_(WidenItemNumber(range.Minimum, type)),
      maximum_(WidenItemNumber(range.Maximum, type)),
      step_(range.Step),
      format_(range.Format),
      signed_(IsSignedType(type)) {}

bool NumberRange::IsAtMost(uint64_t number, uint64_t limit) const {
  return signed_ ? static_cast<int64_t>(number) <= static_cast<int64_t>(limit) : number <= limit;
}

bool NumberRange::IsInRange(uint64_t number) const {
  return IsAtMost(minimum_, number) && IsAtMost(number, maximum_);
}

// The distance between two numbers in order is exact in unsigned arithmetic, whatever their signs.
uint64_t NumberRange::StepValue(uint64_t number, bool up) const {
  if (up) return IsAtMost(number, maximum_) && maximum_ - number >= step_ ? number + step_ : number;
  return IsAtMost(minimum_, number) && number - minimum_ >= step_ ? number - step_ : number;
}

uint64_t NumberRange::SnapToStep(uint64_t number) const {
  return step_ == 0 ? number : number - (number - minimum_) % step_;
}

size_t NumberRange::GetLongestText() const {
  return std::max(
      {CountItemValueDigits(minimum_, format_), CountItemValueDigits(maximum_, format_), size_t{1}});
}
