// The mouse protocol: one pointer that all mice and tablets move. Changes wait in a queue and are reported
// one at each update, so that a click between two updates is not lost.
#pragma once

#include "board/mouse/hid_report.h"

namespace board {

void InstallMouseDevice();

// For the device drivers, at any priority up to TPL_NOTIFY.
void ReportPointer(const PointerReport& report);

}  // namespace board
