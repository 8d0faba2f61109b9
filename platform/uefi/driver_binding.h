// How a driver takes and leaves controllers.
#pragma once

#include "platform/uefi/system_table.h"

struct EFI_DRIVER_BINDING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "18A031AB-B443-4D1A-A5C0-0C09261E9F71"_guid;

  EFI_STATUS (*Supported)(EFI_DRIVER_BINDING_PROTOCOL* This, EFI_HANDLE ControllerHandle,
                          const EFI_DEVICE_PATH_PROTOCOL* RemainingDevicePath);
  EFI_STATUS (*Start)(EFI_DRIVER_BINDING_PROTOCOL* This, EFI_HANDLE ControllerHandle,
                      const EFI_DEVICE_PATH_PROTOCOL* RemainingDevicePath);
  EFI_STATUS (*Stop)(EFI_DRIVER_BINDING_PROTOCOL* This, EFI_HANDLE ControllerHandle, size_t NumberOfChildren,
                     EFI_HANDLE* ChildHandleBuffer);
  uint32_t Version;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DriverBindingHandle;
};
static_assert(sizeof(EFI_DRIVER_BINDING_PROTOCOL) == 48);
