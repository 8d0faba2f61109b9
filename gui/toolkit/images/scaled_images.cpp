#include "gui/toolkit/images/scaled_images.h"

#include <algorithm>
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

// The copies handed out last are held a little longer: a list that scrolls a page in one frame lets go of
// the copies of all the rows that it leaves before it draws those that it reaches.
constexpr size_t kHeldCopies = 4;
std::array<SharedImage, kHeldCopies> gHeldCopies;
size_t gNextHeldCopy;

SharedImage Hold(SharedImage copy) {
  if (std::ranges::find(gHeldCopies, copy) != gHeldCopies.end()) return copy;
  gHeldCopies[std::exchange(gNextHeldCopy, (gNextHeldCopy + 1) % kHeldCopies)] = copy;
  return copy;
}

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
      if (SharedImage shown = known.Scaled.lock()) return Hold(std::move(shown));
      slot = &known;
      break;
    }
    if (slot == nullptr && known.Scaled.expired()) slot = &known;
  }
  if (slot == nullptr) slot = &gScaledImages[std::exchange(gNextSlot, (gNextSlot + 1) % kScaledImages)];
  SharedImage scaled = Stretch(*image, width, height);
  if (!scaled) return nullptr;
  *slot = {image, scaled, width, height};
  return Hold(std::move(scaled));
}
