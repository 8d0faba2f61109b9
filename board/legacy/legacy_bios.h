// Simulated: a compatibility module whose BBS table lists the real disks. It cannot run real-mode code, so
// its boot logs the priorities that it was given and fails.
#pragma once

#include "platform/support/device_path.h"

namespace board {

// For the connected drives, and only when the user has switched the module on. Brings LegacyDevOrder up to
// date.
void InstallLegacyBios();

struct LegacyBootGroup {
  std::u16string Name;
  DevicePath Path;
};

// The kinds of legacy device present, each of which gets a boot option; none while the module is off.
std::vector<LegacyBootGroup> ListLegacyBootGroups();

}  // namespace board
