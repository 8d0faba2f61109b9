// The simulated memory modules: one in the second slot of each channel.
#pragma once

#include <optional>

#include "platform/protocols/cpu_memory_info.h"

namespace board {

inline constexpr uint32_t kModuleMegahertz = 2133;

void InstallMemoryModules();

std::optional<DIMM_INFO> ModuleInSlot(size_t slot);
uint32_t InstalledMegabytes();

}  // namespace board
