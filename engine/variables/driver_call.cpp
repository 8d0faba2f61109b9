#include "engine/variables/driver_call.h"

#include "engine/library/hii.h"
#include "platform/support/protocols.h"
#include "platform/uefi/hii_database.h"

bool gBrowserBusy = false;

namespace {

const DriverCall* gInnermostCall = nullptr;

}  // namespace

DriverCall::DriverCall(EFI_HII_HANDLE handle, std::optional<VariableIndex> variable)
    : outer_(gInnermostCall), handle_(handle), variable_(variable) {
  gInnermostCall = this;
}

DriverCall::~DriverCall() {
  gInnermostCall = outer_;
}

const DriverCall* DriverCall::Current() {
  return gInnermostCall;
}

void DriverCall::ForgetCalls() {
  gInnermostCall = nullptr;
}

EFI_HANDLE GetDriverOfPackageList(EFI_HII_HANDLE handle) {
  EFI_HANDLE driver = nullptr;
  if (handle == nullptr || EFI_ERROR(gHiiDatabase->GetPackageListHandle(gHiiDatabase, handle, &driver)))
    return nullptr;
  return driver;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL* GetConfigAccess(EFI_HII_HANDLE handle) {
  const EFI_HANDLE driver = GetDriverOfPackageList(handle);
  return driver != nullptr ? HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver) : nullptr;
}
