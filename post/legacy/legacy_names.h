// Readable names for the devices of the BBS table.
#pragma once

#include <string>

#include "platform/support/legacy_bios.h"

// `index` lies inside the table.
std::u16string BuildLegacyDeviceName(const BbsInfo& bbs, uint16_t index);
