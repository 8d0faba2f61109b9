/*
 * Picks a decoder by the file's first bytes alone, and gives decoders a bitmap only within the
 * limit on pixels.
 */
#include "platform/gfx/decoders/image_decoder.h"

namespace gfx {

ImageDecoder CreateImageDecoder(ByteSpan file) {
  static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
  static constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};
  // A new reader for each test makes both compare from the file's first byte.
  const auto starts_with = [file](ByteSpan start) {
    return SameBytes(ByteReader(file).Bytes(start.size()), start);
  };
  if (starts_with(kPngSignature)) return DecodePng;
  return starts_with(kJpegSignature) ? DecodeJfif : DecodeBmp;
}

std::optional<Bitmap> CreateDecodedBitmap(uint32_t width, uint32_t height) {
  if (!IsDecodableSize(width, height)) return std::nullopt;
  return Bitmap::Create(static_cast<int32_t>(width), static_cast<int32_t>(height));
}

}  // namespace gfx
