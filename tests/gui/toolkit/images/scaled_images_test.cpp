#include "gui/toolkit/images/scaled_images.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/canvas.h"

namespace {

SharedImage Checkerboard() {
  std::optional<gfx::Bitmap> bitmap = gfx::Bitmap::Create(4, 2);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 4; ++x) bitmap->Row(y)[x] = (x + y) % 2 == 0 ? 0xFF1CECFE : 0x80000000;
  }
  return std::make_shared<const gfx::Bitmap>(std::move(*bitmap));
}

// One copy for every view that shows the picture at that size. Once no view shows it, it is held until a few
// other copies have been handed out: a list that scrolls lets go of a row's copy before it draws the next
// row.
TEST(ScaledImages, AStretchedCopyIsSharedWhileItIsShown) {
  const SharedImage source = Checkerboard();
  SharedImage scaled = ScaleImage(source, 10, 5);
  ASSERT_NE(scaled, nullptr);
  std::optional<gfx::Bitmap> direct = gfx::Bitmap::Create(10, 5);
  gfx::Canvas(*direct).DrawBitmap(*source, direct->Bounds());
  EXPECT_TRUE(std::ranges::equal(scaled->Pixels(), direct->Pixels()));

  EXPECT_EQ(ScaleImage(source, 10, 5), scaled);
  EXPECT_NE(ScaleImage(source, 12, 5), scaled);
  EXPECT_EQ(ScaleImage(source, 4, 2), source);
  EXPECT_EQ(ScaleImage(source, 1024, 768), nullptr);

  const std::weak_ptr<const gfx::Bitmap> shown = scaled;
  scaled.reset();
  EXPECT_EQ(ScaleImage(source, 10, 5), shown.lock());
  for (int32_t width = 20; width < 30; ++width) EXPECT_NE(ScaleImage(source, width, 5), nullptr);
  EXPECT_TRUE(shown.expired());
  EXPECT_NE(ScaleImage(source, 10, 5), nullptr);
}

}  // namespace
