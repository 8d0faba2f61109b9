// Decoded pictures, each kept from its first use until the cache is dropped. A load that fails is not
// remembered and gives the placeholder, which is usually null: no picture.
#pragma once

#include <memory>
#include <string_view>

#include "platform/gfx/bitmap.h"
#include "platform/support/bytes.h"
#include "platform/uefi/base.h"

using SharedImage = std::shared_ptr<const gfx::Bitmap>;

// Forgets every decoded picture and the placeholder, so that the next loads read the drives and packages
// anew. A picture that is still shown lives on through its holders.
void DropImageCache();

// "file://invalid.png", as the drives held it at the first call.
SharedImage GetPlaceholderImage();

// A "file://" URL of at most 255 characters.
SharedImage LoadImageByPath(std::string_view path);

// A picture of the image package `source`; id 0 names the picture in the firmware file `source`.
SharedImage LoadImageByGuidAndId(const EFI_GUID& source, uint16_t id);

// Copies rows of gfx::Pixel; what `pixels` is too short for stays transparent. The image takes the place of
// the one known by `key`, which lives on for as long as it is shown.
SharedImage LoadImageFromMemory(ByteSpan pixels, int32_t width, int32_t height, const EFI_GUID& key);
