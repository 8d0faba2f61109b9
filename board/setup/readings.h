// The texts on the board's forms that show what it has and measures.
#pragma once

#include "platform/uefi/ifr.h"

namespace board {

// The model, the processor, the memory and every sensor.
void ShowAllReadings();

// False for a question that is not a sensor's.
bool ShowSensorReading(EFI_QUESTION_ID question);

}  // namespace board
