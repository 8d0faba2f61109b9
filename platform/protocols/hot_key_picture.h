// Another driver's action behind a POST hot key, with a picture to show while it runs.
#pragma once

#include "platform/uefi/base.h"

struct HOT_KEY_PICTURE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8FE545E5-DCA9-4D52-BFCD-8F13E717015F"_guid;

  EFI_STATUS (*Run)(HOT_KEY_PICTURE_PROTOCOL* This);
  // The image stays the provider's. A BMP file states its own size.
  EFI_STATUS (*GetPicture)(HOT_KEY_PICTURE_PROTOCOL* This, size_t* X, size_t* Y, const uint8_t** Image);
};
