// Turns a PNG, BMP or JPEG file into a bitmap. The file may be hostile.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/support/bytes.h"

namespace gfx {

// No picture of the setup or of the POST screen comes near this; it keeps a forged header from taking all
// memory.
inline constexpr uint64_t kMostDecodedPixels = 4096 * 4096;

constexpr bool IsDecodableSize(uint64_t width, uint64_t height) {
  return width * height <= kMostDecodedPixels;
}

// Gives nothing for a file that is damaged, too large or of another kind.
using ImageDecoder = std::optional<Bitmap> (*)(ByteSpan file);

std::optional<Bitmap> DecodePng(ByteSpan file);
std::optional<Bitmap> DecodeBmp(ByteSpan file);
// Only JFIF files without restart intervals.
std::optional<Bitmap> DecodeJfif(ByteSpan file);

// Chooses by the file's signature; what has none goes to the BMP decoder, which refuses it.
ImageDecoder CreateImageDecoder(ByteSpan file);

inline std::optional<Bitmap> DecodeImage(ByteSpan file) {
  return CreateImageDecoder(file)(file);
}

// For the decoders: a bitmap of the size that a file claims, if that is acceptable.
std::optional<Bitmap> CreateDecodedBitmap(uint32_t width, uint32_t height);

}  // namespace gfx
