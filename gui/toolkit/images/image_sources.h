// Decoding a picture from each of the places that hold them. Nothing when it is missing or damaged.
#pragma once

#include <string_view>

#include "platform/gfx/bitmap.h"
#include "platform/uefi/base.h"

std::optional<gfx::Bitmap> DecodeImageFile(std::string_view path);
std::optional<gfx::Bitmap> DecodeFirmwareVolumeImage(const EFI_GUID& file);
std::optional<gfx::Bitmap> DecodeImagePackageImage(const EFI_GUID& package, uint16_t id);
