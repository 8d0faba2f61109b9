// The two pages that list changed settings.
#pragma once

// What has changed since setup was entered. Ok saves, logs the list and resets.
void ShowChangeReview();

// "Last modified": the log of the last such save.
void ShowChangeLogPopup();
