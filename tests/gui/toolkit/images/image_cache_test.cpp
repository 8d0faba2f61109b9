#include "gui/toolkit/images/image_cache.h"

#include <gmock/gmock.h>

#include "generated/pictures.h"
#include "gui/toolkit/widgets/picture.h"
#include "tests/host/drives.h"
#include "tests/support/reference_board.h"
#include "tests/support/sample_pictures.h"

namespace {

constexpr uint16_t kUnknownId = 0x7FFF;

TEST(ImageCache, PackagePicturesAreDecodedOnceAndKnownByIdAlone) {
  EXPECT_EQ(LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, IMG_CURSOR_ARROW), nullptr);
  StartBoard();
  const SharedImage arrow = LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, IMG_CURSOR_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->Bounds(), (gfx::Rect{0, 0, 32, 32}));
  EXPECT_EQ(LoadImageByGuidAndId({}, IMG_CURSOR_ARROW), arrow);
  EXPECT_EQ(LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, kUnknownId), nullptr);
}

TEST(ImageCache, FailedLoadsGiveThePlaceholderAndAreTriedAgain) {
  StartBoard();
  host::Drive& first = host::AttachUsbDrive();
  host::AttachUsbDrive().AddFile(u"\\invalid.png", SamplePicture("translucent.png"));
  const SharedImage placeholder = LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, kUnknownId);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(LoadImageByPath("file://" + std::string(300, 'a')), placeholder);
  EXPECT_EQ(LoadImageByPath("file://a.jpg"), placeholder);
  first.AddFile(u"\\a.jpg", SamplePicture("444.jpg"));
  EXPECT_EQ(LoadImageByPath("file://a.jpg")->Width(), 37);
}

TEST(ImageCache, PixelsFromMemoryAreBoundedAndReplaceWithoutFreeing) {
  constexpr EFI_GUID kKey = {1};
  const gfx::Pixel pixels[] = {1, 2, 3};
  const SharedImage old = LoadImageFromMemory(BytesOf(pixels), 2, 1, kKey);
  LoadImageFromMemory(BytesOf(pixels), 2, 2, kKey);
  EXPECT_EQ(LoadImageFromMemory({}, 2, 2, kKey), nullptr);
  EXPECT_THAT(old->Pixels(), testing::ElementsAre(1, 2));
  EXPECT_THAT(LoadImageByGuidAndId(kKey, 0)->Pixels(), testing::ElementsAre(1, 2, 3, 0));
}

}  // namespace
