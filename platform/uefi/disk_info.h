// A drive's own description of itself, in the form of its interface.
#pragma once

#include "platform/uefi/status.h"

inline constexpr EFI_GUID EFI_DISK_INFO_IDE_INTERFACE_GUID = "5E948FE3-26D3-42B5-AF17-610287188DEC"_guid;
inline constexpr EFI_GUID EFI_DISK_INFO_AHCI_INTERFACE_GUID = "9E498932-4ABC-45AF-A34D-0247787BE7C6"_guid;
inline constexpr EFI_GUID EFI_DISK_INFO_NVME_INTERFACE_GUID = "3AB14680-5D3F-4A4D-BCDC-CC380018C7F7"_guid;
inline constexpr EFI_GUID EFI_DISK_INFO_USB_INTERFACE_GUID = "CB871572-C11A-47B5-B492-675EAFA77727"_guid;

struct EFI_DISK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D432A67F-14DC-484B-B3BB-3F0291849327"_guid;

  EFI_GUID Interface;
  EFI_STATUS (*Inquiry)(EFI_DISK_INFO_PROTOCOL* This, void* InquiryData, uint32_t* InquiryDataSize);
  EFI_STATUS (*Identify)(EFI_DISK_INFO_PROTOCOL* This, void* IdentifyData, uint32_t* IdentifyDataSize);
  void* SenseData;
  EFI_STATUS (*WhichIde)(EFI_DISK_INFO_PROTOCOL* This, uint32_t* IdeChannel, uint32_t* IdeDevice);
};
static_assert(sizeof(EFI_DISK_INFO_PROTOCOL) == 48);
