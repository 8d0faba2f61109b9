#include "board/health/array_driver.h"

#include "board/console/status_log.h"
#include "platform/support/protocols.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/driver_health.h"

namespace board {
namespace {

constexpr EFI_GUID kArrayControllerGuid = "A6D1F3B8-94C2-4E07-B5A9-3F80C7E2D461"_guid;

EFI_HANDLE gController;
EFI_DRIVER_HEALTH_STATUS gState = EfiDriverHealthStatusRepairRequired;

EFI_STATUS GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                           EFI_DRIVER_HEALTH_STATUS* state, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                           EFI_HII_HANDLE* form) {
  if ((controller != nullptr && controller != gController) || child != nullptr) return EFI_UNSUPPORTED;
  *state = gState;
  if (messages != nullptr) *messages = nullptr;
  if (form != nullptr) *form = nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS Repair(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                  EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
  if (controller != gController || child != nullptr) return EFI_UNSUPPORTED;
  gState = EfiDriverHealthStatusHealthy;
  Log(u"array: repaired");
  return EFI_SUCCESS;
}

EFI_STATUS NameDriver(EFI_COMPONENT_NAME2_PROTOCOL*, const char*, const char16_t** name) {
  *name = u"Simulated Disk Array Driver";
  return EFI_SUCCESS;
}

EFI_STATUS NameController(EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child, const char*,
                          const char16_t** name) {
  if (controller != gController || child != nullptr) return EFI_UNSUPPORTED;
  *name = u"Simulated Disk Array";
  return EFI_SUCCESS;
}

EFI_DRIVER_HEALTH_PROTOCOL gHealth{GetHealthStatus, Repair};
EFI_COMPONENT_NAME2_PROTOCOL gNames{NameDriver, NameController, "en-US"};

}  // namespace

void InstallArrayDriver() {
  gBS->InstallProtocolInterface(&gController, &kArrayControllerGuid, EFI_NATIVE_INTERFACE, nullptr);
  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, gHealth);
  InstallProtocol(driver, gNames);
}

}  // namespace board
