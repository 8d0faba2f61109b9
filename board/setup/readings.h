// The texts on the board's forms that show what it has and measures.
#pragma once

#include "platform/uefi/ifr.h"

namespace board {

// The model, the processor and the memory, which stay as they are while the board runs.
void ShowBoardReadings();

// A sensor's text is written when its row is read, as its page is shown and then as it refreshes: each text
// costs a string of every language, and setup entry would write them all for a page the user may never open.
// False for a question that is not a sensor's.
bool ShowSensorReading(EFI_QUESTION_ID question);

}  // namespace board
