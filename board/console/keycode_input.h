// The key-code input protocol, served from the console's Simple Text Input Ex.
#pragma once

#include "platform/uefi/simple_text_input.h"

namespace board {

void InstallKeycodeInput();

// Makes a key of the on-screen keyboard the next one that is read.
void InjectKey(EFI_INPUT_KEY key);

}  // namespace board
