// The progress bar of the logo screen.
#pragma once

#include "platform/uefi/status.h"

EFI_STATUS StartProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps);
EFI_STATUS StepProgressBar();

// The logo screen is up. A bar started earlier appears with its next step, which is taken now.
void AllowProgressBarDrawing();
