// The records with which the firmware describes itself.
#pragma once

#include "platform/uefi/status.h"

// ASCII digits, as in "2.17.1246.2019".
struct FIRMWARE_VERSION_RECORD {
  static constexpr uint32_t kId = 18;

  char Major[1];
  char AfterMajor;
  char Minor[2];
  char AfterMinor;
  char Build[4];
  char AfterBuild;
  char Year[4];
};
static_assert(sizeof(FIRMWARE_VERSION_RECORD) == 14);

struct FIRMWARE_VERSION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "17843A87-5EC9-4AD4-BE5E-E9EEEA706525"_guid;

  void* Reserved[3];
  // The data stays the provider's.
  EFI_STATUS (*GetRecord)(uint32_t Id, const void** Data, size_t* Size);
};
