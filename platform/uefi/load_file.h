// Files from devices without a file system, such as the network.
#pragma once

#include "platform/uefi/device_path.h"

struct EFI_LOAD_FILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "56EC3091-954C-11D2-8E3F-00A0C969723B"_guid;

  EFI_STATUS (*LoadFile)(EFI_LOAD_FILE_PROTOCOL* This, const EFI_DEVICE_PATH_PROTOCOL* FilePath,
                         BOOLEAN BootPolicy, size_t* BufferSize, void* Buffer);
};
