// The legacy device groups as the setup shows and edits them, in the cached LegacyDevOrder. The editing
// functions themselves are declared in engine/boot_lists.h.
#pragma once

#include "engine/boot_lists.h"
#include "platform/support/legacy_group.h"

// Disabled devices appear as gNextFreeBootOptionNumber.
std::optional<LegacyGroup> GetCachedLegacyGroup(const BOOT_OPTION& option);

// The name of the group's first device.
std::optional<std::u16string> GetLegacyGroupName(const BOOT_OPTION& option);
