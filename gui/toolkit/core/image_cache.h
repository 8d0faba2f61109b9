// Decoded pictures, each kept from its first use.
#pragma once

#include <memory>

#include "platform/uefi/base.h"

namespace gfx {
class Bitmap;
}

// Id 0 names the picture in the firmware file `source`. A failed load gives the placeholder, usually null.
std::shared_ptr<const gfx::Bitmap> LoadImageByGuidAndId(const EFI_GUID& source, uint16_t id);
