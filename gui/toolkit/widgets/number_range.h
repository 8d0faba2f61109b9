// The numbers that an edit box accepts. All numbers are widened to 64 bits, with their sign if they have one.
#pragma once

#include "gui/toolkit/widgets/item_value.h"

class NumberRange {
 public:
  NumberRange(const ITEM_RANGE& range, ITEM_VALUE_TYPE type);

  bool IsInRange(uint64_t number) const;
  // The number stays when the step would take it past a limit.
  uint64_t StepValue(uint64_t number, bool up) const;
  // Rounds a number of the range down to the steps that start at the minimum.
  uint64_t SnapToStep(uint64_t number) const;
  // In characters; at least 1.
  size_t GetLongestText() const;

 private:
  bool IsAtMost(uint64_t number, uint64_t limit) const;

  uint64_t minimum_;
  uint64_t maximum_;
  uint64_t step_;
  DisplayFormat format_;
  bool signed_;
};
