// Passing configuration strings to the drivers that own them, and turning them into bytes and back.
#pragma once

#include "platform/uefi/status.h"

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "587E72D7-CC50-4F79-8209-CA291FC1A10F"_guid;

  EFI_STATUS (*ExtractConfig)(EFI_HII_CONFIG_ROUTING_PROTOCOL* This, const char16_t* Request,
                              const char16_t** Progress, char16_t** Results);
  EFI_STATUS (*ExportConfig)(EFI_HII_CONFIG_ROUTING_PROTOCOL* This, char16_t** Results);
  EFI_STATUS (*RouteConfig)(EFI_HII_CONFIG_ROUTING_PROTOCOL* This, const char16_t* Configuration,
                            const char16_t** Progress);
  EFI_STATUS (*BlockToConfig)(EFI_HII_CONFIG_ROUTING_PROTOCOL* This, const char16_t* ConfigRequest,
                              const uint8_t* Block, size_t BlockSize, char16_t** Config,
                              const char16_t** Progress);
  EFI_STATUS (*ConfigToBlock)(EFI_HII_CONFIG_ROUTING_PROTOCOL* This, const char16_t* ConfigResp,
                              uint8_t* Block, size_t* BlockSize, const char16_t** Progress);
  void* GetAltConfig;
};
static_assert(sizeof(EFI_HII_CONFIG_ROUTING_PROTOCOL) == 48);
