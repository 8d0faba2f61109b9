// Three formsets, "Small Bench", "Large Bench" and "Search Bench", of 100, 1,000 and 2,000 questions, of
// 2,000, 5,000 and 5,000, or of 5,000, 10,000 and 10,000.
#pragma once

#include <cstdint>

enum class BenchFormSizes : uint8_t { Usual = 1, Larger = 2, Largest = 3 };

void PublishLargeForms(BenchFormSizes sizes);
