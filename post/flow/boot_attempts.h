// Trying BootNext and the options of BootOrder until one of them takes over the machine.
#pragma once

#include <optional>

#include "platform/uefi/status.h"

std::optional<uint16_t> ReadBootNext();

// Comes back with nothing when it is setup's turn, which it then requests if the user may enter it. The
// short path makes one attempt only and comes back with its status.
std::optional<EFI_STATUS> AttemptBoot();
