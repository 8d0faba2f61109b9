// Telling the compatibility module, through its table, in which order to try the legacy devices.
#pragma once

#include "engine/boot_lists.h"

// Ranks the devices of the legacy options in `order`, or those of `option` alone when that is empty.
EFI_STATUS SetBbsPriorities(const BOOT_OPTION& option, std::span<const uint16_t> order);

// Puts one member of the option's group first and the other enabled devices behind it.
EFI_STATUS SetBbsPriorityForDevice(const BOOT_OPTION& option, size_t member);
