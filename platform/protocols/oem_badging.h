// Further pictures that other drivers want on the logo screen.
#pragma once

#include "platform/protocols/post_manager.h"

enum EFI_BADGING_FORMAT : uint32_t { EfiBadgingFormatBMP, EfiBadgingFormatJPEG };

struct EFI_OEM_BADGING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "170E13C0-BF1B-4218-871D-2ABDC6F887BC"_guid;

  // `Instance` starts at 0 and is advanced by the provider, which fails after its last picture. The caller
  // frees the image.
  EFI_STATUS (*GetImage)(EFI_OEM_BADGING_PROTOCOL* This, uint32_t* Instance, EFI_BADGING_FORMAT* Format,
                         uint8_t** Image, size_t* ImageSize, IMAGE_PLACEMENT* Placement, size_t* X,
                         size_t* Y);
};
