// Keeps a copy of a download on the USB drives, for an update from storage should this one not finish.
#pragma once

#include "platform/support/bytes.h"

// Writes the file to the root of every partition of every drive in a port of the board, replacing one of
// that name. The name comes from outside: with anything but a plain file name nothing is written.
void CopyFileToUSB(const std::u16string& name, ByteSpan content);
