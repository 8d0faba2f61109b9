// What the browser offers the drivers that own formsets.
#pragma once

#include "platform/uefi/hii_config_access.h"

inline constexpr EFI_GUID EFI_HII_PLATFORM_SETUP_FORMSET_GUID = "93039971-8545-4B04-B45E-32EB8326040E"_guid;

struct EFI_SCREEN_DESCRIPTOR {
  size_t LeftColumn;
  size_t RightColumn;
  size_t TopRow;
  size_t BottomRow;
};
static_assert(sizeof(EFI_SCREEN_DESCRIPTOR) == 32);

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "B9D4C360-BCFB-4F9B-9298-53C136982258"_guid;

  EFI_STATUS (*SendForm)(EFI_FORM_BROWSER2_PROTOCOL* This, EFI_HII_HANDLE* Handles, size_t HandleCount,
                         const EFI_GUID* FormSetGuid, EFI_FORM_ID FormId,
                         const EFI_SCREEN_DESCRIPTOR* ScreenDimensions,
                         EFI_BROWSER_ACTION_REQUEST* ActionRequest);
  EFI_STATUS (*BrowserCallback)(EFI_FORM_BROWSER2_PROTOCOL* This, size_t* ResultsDataSize,
                                char16_t* ResultsData, BOOLEAN RetrieveData, const EFI_GUID* VariableGuid,
                                const char16_t* VariableName);
};
static_assert(sizeof(EFI_FORM_BROWSER2_PROTOCOL) == 16);
