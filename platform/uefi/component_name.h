// The names of drivers and their controllers. Both versions of the protocol have these members.
#pragma once

#include "platform/uefi/status.h"

inline constexpr EFI_GUID EFI_COMPONENT_NAME1_PROTOCOL_GUID = "107A772C-D5E1-11D4-9A46-0090273FC14D"_guid;

struct EFI_COMPONENT_NAME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14"_guid;

  EFI_STATUS (*GetDriverName)(EFI_COMPONENT_NAME2_PROTOCOL* This, const char* Language,
                              const char16_t** DriverName);
  EFI_STATUS (*GetControllerName)(EFI_COMPONENT_NAME2_PROTOCOL* This, EFI_HANDLE ControllerHandle,
                                  EFI_HANDLE ChildHandle, const char* Language,
                                  const char16_t** ControllerName);
  const char* SupportedLanguages;
};
static_assert(sizeof(EFI_COMPONENT_NAME2_PROTOCOL) == 24);
