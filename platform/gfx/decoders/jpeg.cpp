// The two users of the JPEG decoder: the graphical setup's bitmaps and the POST screen.
#include "platform/gfx/blt_image.h"
#include "platform/gfx/decoders/image_decoder.h"
#include "platform/gfx/decoders/jpeg_scan.h"
#include "platform/gfx/raster/blend.h"

std::optional<gfx::Bitmap> gfx::DecodeJfif(ByteSpan file) {
  const std::optional<JpegHeaders> headers = JpegParseHeaders(file);
  // Stricter than the conversion below, which takes files without a JFIF segment and with restart
  // intervals.
  if (!headers || !headers->IsJfif || headers->RestartInterval != 0) return std::nullopt;
  std::optional<Bitmap> bitmap = CreateDecodedBitmap(headers->Width, headers->Height);
  if (!bitmap || !JpegDecodeScan(*headers, bitmap->Row(0), kFullAlpha)) return std::nullopt;
  bitmap->SetOpaque(true);
  return bitmap;
}

EFI_STATUS ConvertJpegToBltBuffer(ByteSpan file, BltImage& image) {
  const std::optional<gfx::JpegHeaders> headers = gfx::JpegParseHeaders(file);
  // The size is checked before Allocate, so a forged header costs no memory.
  if (!headers || !gfx::IsDecodableSize(headers->Width, headers->Height)) return EFI_UNSUPPORTED;
  BltImage decoded;
  const EFI_STATUS status = decoded.Allocate(headers->Width, headers->Height);
  if (EFI_ERROR(status)) return status;
  // The fourth byte of each pixel is 0 here, where the bitmap above gets full alpha. The caller's
  // image is replaced only after the whole scan has decoded.
  if (!gfx::JpegDecodeScan(*headers, reinterpret_cast<gfx::Pixel*>(decoded.Row(0)), 0))
    return EFI_UNSUPPORTED;
  image = std::move(decoded);
  return EFI_SUCCESS;
}
