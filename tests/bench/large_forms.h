// Formsets of 100, 1,000 and 2,000 questions: "Small Bench", "Large Bench" and "Search Bench".
#pragma once

void PublishLargeForms();
