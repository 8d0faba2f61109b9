// Other drivers' formsets of 100, 1,000 and 900 questions: "Small Bench", "Large Bench" and "Spare Bench".
#pragma once

void PublishLargeForms();
