#include "post/health/boot_device_repair.h"

#include "platform/support/disks.h"
#include "platform/support/protocols.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/form_browser2.h"

namespace {

using Use = EFI_OPEN_PROTOCOL_INFORMATION_ENTRY;

// The drivers that manage the handle, and the children that they made of it.
std::vector<Use> DriverUsesOf(EFI_HANDLE handle) {
  constexpr uint32_t kManaging = EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER;
  std::vector<Use> uses;
  for (const EFI_GUID& protocol : ProtocolsOnHandle(handle)) {
    for (const Use& use : OpenProtocolInformation(handle, protocol)) {
      if ((use.Attributes & kManaging) != 0) uses.push_back(use);
    }
  }
  return uses;
}

// Follows the agents outward from `start`. They may form a cycle, so each is visited once.
bool Reaches(EFI_HANDLE start, EFI_HANDLE device) {
  std::vector<EFI_HANDLE> found = {start};
  for (size_t next = 0; next < found.size(); ++next) {
    for (const Use& use : DriverUsesOf(found[next])) {
      if (use.AgentHandle == device || use.ControllerHandle == device) return true;
      if (std::ranges::count(found, use.AgentHandle) == 0) found.push_back(use.AgentHandle);
    }
  }
  return false;
}

EFI_DRIVER_HEALTH_PROTOCOL* ManagingDriverHealth(EFI_HANDLE device) {
  for (const Use& use : DriverUsesOf(device)) {
    if (auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(use.AgentHandle)) return health;
  }
  return nullptr;
}

// A partition has no driver that reports health, but its disk or the disk's controller may.
EFI_HANDLE FindRepairableDevice(DevicePath path) {
  for (; !path.IsEmpty(); path = WithoutLastNode(path)) {
    const EFI_HANDLE device = LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid, path, PathMatch::Whole);
    if (device != nullptr && IsRepairableByDriverHealth(device)) return device;
  }
  return nullptr;
}

}  // namespace

bool IsRepairableByDriverHealth(EFI_HANDLE device) {
  const auto reaches_device = [device](EFI_HANDLE driver) { return Reaches(driver, device); };
  return ManagingDriverHealth(device) != nullptr ||
         std::ranges::any_of(LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>(), reaches_device);
}

EFI_STATUS RepairBootDeviceDriverHealth(const DevicePath& path) {
  if (LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid, path) == nullptr) return EFI_NOT_FOUND;
  const EFI_HANDLE device = FindRepairableDevice(path);
  if (device == nullptr) return EFI_UNSUPPORTED;
  auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(device);
  if (health == nullptr) health = ManagingDriverHealth(device);
  if (health == nullptr) return EFI_UNSUPPORTED;

  auto state = EfiDriverHealthStatusFailed;
  const auto read_state = [&] {
    return health->GetHealthStatus(health, device, nullptr, &state, nullptr, nullptr);
  };
  if (const EFI_STATUS status = read_state(); EFI_ERROR(status)) return status;
  if (LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>() == nullptr) return EFI_NOT_FOUND;
  if (state != EfiDriverHealthStatusRepairRequired) return EFI_SUCCESS;

  const bool repaired = !EFI_ERROR(health->Repair(health, device, nullptr, nullptr)) &&
                        !EFI_ERROR(read_state()) && state == EfiDriverHealthStatusHealthy;
  return repaired ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
