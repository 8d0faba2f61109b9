// PNG files, through libpng.
#include <png.h>

#include "platform/gfx/decoders/image_decoder.h"
#include "platform/gfx/raster/blend.h"

namespace gfx {
namespace {

// libpng takes a return from here as success, so a read that comes up short has to end in
// png_error, which leaves through LeaveOnError.
void ReadBytes(png_structp png, png_bytep out, size_t count) {
  auto& reader = *static_cast<ByteReader*>(png_get_io_ptr(png));
  if (CopyBytes({out, count}, reader.Bytes(count)) != count) png_error(png, "truncated");
}

void LeaveOnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Whatever the colour type of the file, its rows come out as four bytes a pixel: blue, green, red,
// alpha.
void AskForBltPixels(png_structp png) {
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, kFullAlpha, PNG_FILLER_AFTER);
}

// An error comes back here by longjmp, past any destructor, so all that owns memory belongs to the caller.
[[gnu::noinline]] bool ReadPixels(png_structp png, png_infop info, std::optional<Bitmap>& bitmap) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  // Texts and colour profiles are of no use, and could inflate to any size.
  constexpr int kAllButPixelChunks = -1;
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, kAllButPixelChunks);
  png_read_info(png, info);
  bitmap = CreateDecodedBitmap(png_get_image_width(png, info), png_get_image_height(png, info));
  if (!bitmap) return false;
  AskForBltPixels(png);
  // Has to precede png_read_update_info. An interlaced file takes seven passes over the rows, the
  // later ones filling in pixels between those already in the bitmap; other files take one.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // libpng writes this many bytes into each row, so they must match what a row of the bitmap
  // holds.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(bitmap->Width()) * sizeof(Pixel)) return false;
  for (int pass = 0; pass < passes; ++pass) {
    for (int32_t y = 0; y < bitmap->Height(); ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(bitmap->Row(y)), nullptr);
  }
  return true;
}

// One pixel with alpha below 255 makes the bitmap not opaque. A pixel of 0 counts too, and is
// spared only the arithmetic.
void PremultiplyAll(Bitmap& bitmap) {
  bool opaque = true;
  for (Pixel& pixel : bitmap.Pixels()) {
    if (AlphaOf(pixel) == kFullAlpha) continue;
    opaque = false;
    if (pixel != 0) pixel = Premultiply(pixel);
  }
  bitmap.SetOpaque(opaque);
}

}  // namespace

std::optional<Bitmap> DecodePng(ByteSpan file) {
  ByteReader reader(file);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LeaveOnError, IgnoreWarning);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &reader, ReadBytes);
  std::optional<Bitmap> bitmap;
  const bool complete = info != nullptr && ReadPixels(png, info, bitmap);
  png_destroy_read_struct(&png, &info, nullptr);
  // After a failure the bitmap may exist with only some of its rows filled, so it is dropped.
  if (!complete) return std::nullopt;
  PremultiplyAll(*bitmap);
  return bitmap;
}

}  // namespace gfx
