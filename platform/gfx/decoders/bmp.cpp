// Uncompressed bottom-up BMP files, for the POST screen and as bitmaps.
#include "platform/gfx/bmp_file.h"
#include "platform/gfx/decoders/image_decoder.h"
#include "platform/gfx/raster/blend.h"

namespace gfx {
namespace {

// The deepest format that looks its colours up in a palette. Deeper pixels hold the colour
// themselves.
constexpr uint16_t kMostIndexedBits = 8;
constexpr uint16_t kSupportedBits[] = {1, 4, 8, 24, 32};
constexpr size_t kPaletteEntrySize = 4;

// Palette and Rows point into the file, which must outlive them. Palette stays empty above 8 bits.
struct BmpParts {
  BMP_HEADER Header;
  ByteSpan Palette;
  ByteSpan Rows;
};

std::optional<BmpParts> SplitBmp(ByteSpan file) {
  ByteReader reader(file);
  const auto header = reader.Read<BMP_HEADER>();
  const uint16_t bits = header.BitsPerPixel;
  // The order counts: the bit count and the width are known to be nonzero before RowSize()
  // divides. The division bounds the height by the file's size, so the product for Rows below
  // stays within that size. A negative height, as in a top-down file, counts as far too large.
  if (header.Signature != BMP_HEADER::kSignature || header.InfoHeaderSize < BMP_HEADER::kInfoHeaderSize ||
      header.Compression != 0 || std::ranges::count(kSupportedBits, bits) == 0 || header.Width == 0 ||
      header.Height > file.size() / header.RowSize()) {
    return std::nullopt;
  }
  BmpParts parts{header};
  if (bits <= kMostIndexedBits) {
    const size_t most = size_t{1} << bits;
    // A count of 0 stands for a full palette. At 4 bits, 0 gives 16 entries, 10 gives 10, and 300
    // is cut to 16 because no index reaches further.
    const size_t colors = header.ColorCount != 0 ? std::min(size_t{header.ColorCount}, most) : most;
    reader.Seek(size_t{BMP_HEADER::kFileHeaderSize} + header.InfoHeaderSize);
    parts.Palette = reader.Bytes(colors * kPaletteEntrySize);
  }
  reader.Seek(header.PixelOffset);
  parts.Rows = reader.Bytes(header.RowSize() * header.Height);
  return reader.Ok() ? std::optional(parts) : std::nullopt;
}

// The palette's colours as pixels, each converted once for all the pixels that use it.
std::vector<Pixel> PalettePixels(ByteSpan palette, uint8_t alpha) {
  std::vector<Pixel> pixels;
  pixels.reserve(palette.size() / kPaletteEntrySize);
  for (size_t entry = 0; entry + kPaletteEntrySize <= palette.size(); entry += kPaletteEntrySize)
    pixels.push_back(MakePixel(palette[entry + 2], palette[entry + 1], palette[entry], alpha));
  return pixels;
}

bool DecodeIndexedRow(const uint8_t* row, size_t width, size_t bits, std::span<const Pixel> palette,
                      Pixel* pixels) {
  const unsigned mask = (1u << bits) - 1;
  for (size_t bit = 0; bit < width * bits; bit += bits) {
    // The leftmost pixel sits in the highest bits. At 4 bits, pixel 3 starts at bit 12: row[1] is
    // shifted by 8 - 4 - 4 = 0 and the mask keeps its low half.
    const size_t index = row[bit / 8] >> (8 - bits - bit % 8) & mask;
    if (index >= palette.size()) return false;
    *pixels++ = palette[index];
  }
  return true;
}

// The file stores blue, green, red. At 32 bits the fourth byte is stepped over and `alpha` is used
// instead.
void DecodeDirectRow(const uint8_t* row, size_t width, size_t bytes_per_pixel, uint8_t alpha, Pixel* pixels) {
  for (const uint8_t* color = row; color < row + width * bytes_per_pixel; color += bytes_per_pixel)
    *pixels++ = MakePixel(color[2], color[1], color[0], alpha);
}

// `alpha` goes into the fourth byte of each pixel. False when the file uses a colour that its palette lacks.
bool DecodeRows(const BmpParts& parts, Pixel* pixels, uint8_t alpha) {
  const size_t width = parts.Header.Width;
  const size_t bits = parts.Header.BitsPerPixel;
  const std::vector<Pixel> palette = PalettePixels(parts.Palette, alpha);
  for (size_t y = 0; y < parts.Header.Height; ++y, pixels += width) {
    // The file's last row is the top of the picture: with a height of 3, y = 0 reads row 2. The
    // output moves on by exactly `width`, so the destination must have no gaps between its rows.
    const uint8_t* row = &parts.Rows[(parts.Header.Height - 1 - y) * parts.Header.RowSize()];
    if (bits > kMostIndexedBits) {
      DecodeDirectRow(row, width, bits / 8, alpha, pixels);
    } else if (!DecodeIndexedRow(row, width, bits, palette, pixels)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Bitmap> DecodeBmp(ByteSpan file) {
  const std::optional<BmpParts> parts = SplitBmp(file);
  if (!parts) return std::nullopt;
  std::optional<Bitmap> bitmap = CreateDecodedBitmap(parts->Header.Width, parts->Header.Height);
  if (!bitmap || !DecodeRows(*parts, bitmap->Row(0), kFullAlpha)) return std::nullopt;
  bitmap->SetOpaque(true);
  return bitmap;
}

}  // namespace gfx

EFI_STATUS ConvertBmpToBltBuffer(ByteSpan file, BltImage& image) {
  const std::optional<gfx::BmpParts> parts = gfx::SplitBmp(file);
  if (!parts || !gfx::IsDecodableSize(parts->Header.Width, parts->Header.Height)) return EFI_UNSUPPORTED;
  BltImage decoded;
  const EFI_STATUS status = decoded.Allocate(parts->Header.Width, parts->Header.Height);
  if (EFI_ERROR(status)) return status;
  // Decoding goes to a local image, so a bad palette index halfway down leaves the caller's image
  // untouched.
  if (!gfx::DecodeRows(*parts, reinterpret_cast<gfx::Pixel*>(decoded.Row(0)), 0)) return EFI_UNSUPPORTED;
  image = std::move(decoded);
  return EFI_SUCCESS;
}
