#include "platform/gfx/blt_image.h"

namespace {

constexpr size_t kTooManyPixels = size_t{1} << 30;
constexpr int kFractionBits = 8;
constexpr int kWhole = 1 << kFractionBits;

// Where a target row or column falls in the source.
struct Between {
  size_t First;
  size_t Second;
  int Fraction;
};

Between Locate(size_t position, size_t source_size) {
  const size_t first = position >> kFractionBits;
  return {first, std::min(first + 1, source_size - 1), static_cast<int>(position % kWhole)};
}

int Mix(int from, int to, int fraction) {
  return from * kWhole + fraction * (to - from);
}

}  // namespace

EFI_STATUS BltImage::Allocate(size_t width, size_t height) {
  if (width == 0 || height == 0 || width > (kTooManyPixels - 1) / height) return EFI_UNSUPPORTED;
  std::optional<Buffer> bytes = Buffer::Allocate(width * height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  if (!bytes) return EFI_OUT_OF_RESOURCES;
  *this = {width, height, std::move(*bytes)};
  return EFI_SUCCESS;
}

void ScaleImageBilinear(const BltImage& source, BltImage& target) {
  using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;
  if (source.Width == 0 || source.Height == 0 || target.Width == 0 || target.Height == 0) return;
  const size_t x_step = source.Width * kWhole / target.Width;
  const size_t y_step = source.Height * kWhole / target.Height;
  for (size_t row = 0; row < target.Height; ++row) {
    const Between y = Locate(row * y_step, source.Height);
    const BltPixel* upper = source.Row(y.First);
    const BltPixel* lower = source.Row(y.Second);
    BltPixel* out = target.Row(row);
    for (size_t column = 0; column < target.Width; ++column) {
      const Between x = Locate(column * x_step, source.Width);
#pragma GCC unroll 3
      for (const auto channel : {&BltPixel::Blue, &BltPixel::Green, &BltPixel::Red}) {
        const int top = Mix(upper[x.First].*channel, upper[x.Second].*channel, x.Fraction);
        const int bottom = Mix(lower[x.First].*channel, lower[x.Second].*channel, x.Fraction);
        out[column].*channel = static_cast<uint8_t>(Mix(top, bottom, y.Fraction) >> (2 * kFractionBits));
      }
    }
  }
}
