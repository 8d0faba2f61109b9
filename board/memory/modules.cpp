#include "board/memory/modules.h"

#include "platform/support/protocols.h"

namespace board {
namespace {

constexpr DIMM_INFO kModule{u"Vemo DDR4", 8192, kModuleMegahertz};
constexpr const DIMM_INFO* kSlots[kDimmCount] = {nullptr, &kModule, nullptr, &kModule};

EFI_STATUS GetModule(DIMM_INFO_PROTOCOL*, size_t slot, DIMM_INFO* info) {
  if (info == nullptr) return EFI_INVALID_PARAMETER;
  const std::optional<DIMM_INFO> found = ModuleInSlot(slot);
  if (!found) return EFI_NOT_FOUND;
  *info = *found;
  return EFI_SUCCESS;
}

DIMM_INFO_PROTOCOL gModules{GetModule};

}  // namespace

void InstallMemoryModules() {
  InstallProtocolOnNewHandle(gModules);
}

std::optional<DIMM_INFO> ModuleInSlot(size_t slot) {
  if (slot >= kDimmCount || kSlots[slot] == nullptr) return std::nullopt;
  return *kSlots[slot];
}

uint32_t InstalledMegabytes() {
  uint32_t total = 0;
  for (const DIMM_INFO* info : kSlots) total += info != nullptr ? info->Megabytes : 0;
  return total;
}

}  // namespace board
