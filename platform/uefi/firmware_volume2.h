// Reading the files of a firmware volume. A null buffer is allocated for the caller.
#pragma once

#include "platform/uefi/firmware_file.h"

struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "220E73B6-6BDB-4413-8405-B974B108619A"_guid;

  void* GetVolumeAttributes;
  void* SetVolumeAttributes;
  EFI_STATUS (*ReadFile)(EFI_FIRMWARE_VOLUME2_PROTOCOL* This, const EFI_GUID* NameGuid, void** Buffer,
                         size_t* BufferSize, EFI_FV_FILETYPE* FoundType, uint32_t* FileAttributes,
                         uint32_t* AuthenticationStatus);
  EFI_STATUS (*ReadSection)(EFI_FIRMWARE_VOLUME2_PROTOCOL* This, const EFI_GUID* NameGuid,
                            EFI_SECTION_TYPE SectionType, size_t SectionInstance, void** Buffer,
                            size_t* BufferSize, uint32_t* AuthenticationStatus);
  void* WriteFile;
  void* GetNextFile;
  uint32_t KeySize;
  EFI_HANDLE ParentHandle;
  void* GetInfo;
  void* SetInfo;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME2_PROTOCOL) == 80);
