#include "gui/toolkit/images/scaled_images.h"

#include <array>
#include <utility>

#include "platform/gfx/canvas.h"

namespace {

// Enough for the pictures of the rows on a page; the oldest gives way.
constexpr size_t kScaledImages = 16;
// Larger pictures, such as backgrounds, are drawn once or twice: they are stretched as they are drawn.
constexpr int64_t kMostPixelsKept = 64 * 1024;

// Neither picture is held here: a copy lives as long as a view shows it. A copy made again for the same
// picture and size takes the same slot, so that pages shown again and again use no more memory.
struct ScaledImage {
  std::weak_ptr<const gfx::Bitmap> Source;
  std::weak_ptr<const gfx::Bitmap> Scaled;
  int32_t Width = 0;
  int32_t Height = 0;
};

std::array<ScaledImage, kScaledImages> gScaledImages;
size_t gNextSlot;

SharedImage Stretch(const gfx::Bitmap& source, int32_t width, int32_t height) {
  std::optional<gfx::Bitmap> scaled = gfx::Bitmap::Create(width, height);
  if (!scaled) return nullptr;
  gfx::Canvas(*scaled).DrawBitmap(source, scaled->Bounds());
  scaled->SetOpaque(source.IsOpaque());
  return std::make_shared<const gfx::Bitmap>(std::move(*scaled));
}

}  // namespace

SharedImage ScaleImage(const SharedImage& image, int32_t width, int32_t height) {
  if (!image || (image->Width() == width && image->Height() == height)) return image;
  if (int64_t{width} * height > kMostPixelsKept) return nullptr;
  ScaledImage* slot = nullptr;
  for (ScaledImage& known : gScaledImages) {
    if (known.Width == width && known.Height == height && !known.Source.expired() &&
        known.Source.lock() == image) {
      if (SharedImage shown = known.Scaled.lock()) return shown;
      slot = &known;
      break;
    }
    if (slot == nullptr && known.Scaled.expired()) slot = &known;
  }
  if (slot == nullptr) slot = &gScaledImages[std::exchange(gNextSlot, (gNextSlot + 1) % kScaledImages)];
  SharedImage scaled = Stretch(*image, width, height);
  if (scaled) *slot = {image, scaled, width, height};
  return scaled;
}
