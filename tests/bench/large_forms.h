// Three formsets, "Small Bench", "Large Bench" and "Search Bench", of 100, 1,000 and 2,000 questions, or
// of 2,000, 5,000 and 5,000.
#pragma once

#include <cstdint>

enum class BenchFormSizes : uint8_t { Usual = 1, Larger = 2 };

void PublishLargeForms(BenchFormSizes sizes);
