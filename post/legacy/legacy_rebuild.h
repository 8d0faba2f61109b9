// Joining each legacy boot option to its group of devices, at every boot.
#pragma once

#include "engine/boot_lists.h"
#include "platform/support/legacy_group.h"
#include "platform/uefi/legacy_bios.h"

// Gives the options their members, puts LegacyDevOrder into the order of BootOrder, and takes the legacy
// options without a group out of BootOrder. A damaged LegacyDevOrder changes nothing.
EFI_STATUS RebuildLegacyBootOptions();

// `device` is the handle of the group's first device.
bool BbsOptionMatchesGroup(const BOOT_OPTION& option, const LegacyGroup& group, EFI_HANDLE device);

// A device that has no path cannot be told from the one that the user disabled, and so counts as that.
bool IsDeviceInDisabledDevs(const BBS_TABLE& device);
