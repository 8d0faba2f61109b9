/*
 * Loads pictures by id, from strips, by path and from memory, and checks what the cache shares,
 * what it replaces and what it gives when a load fails. Pictures are compared by pointer where
 * sharing matters and by pixels or size where content does.
 */
#include "gui/toolkit/images/image_cache.h"

#include <gmock/gmock.h>

#include "generated/pictures.h"
#include "gui/toolkit/widgets/picture.h"
#include "platform/protocols/image_package.h"
#include "platform/support/protocols.h"
#include "tests/host/drives.h"
#include "tests/support/reference_board.h"
#include "tests/support/sample_pictures.h"

namespace {

constexpr uint16_t kUnknownId = 0x7FFF;

TEST(ImageCache, PackagePicturesAreDecodedOnceAndKnownByIdAlone) {
  // Before the board starts there is neither a package nor a placeholder to give, so the result is
  // null.
  EXPECT_EQ(LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, IMG_CURSOR_ARROW), nullptr);
  StartBoard();
  const SharedImage arrow = LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, IMG_CURSOR_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->Bounds(), (gfx::Rect{0, 0, 32, 32}));
  // An empty GUID still finds the picture, and the same copy of it, because it was loaded under
  // this id before.
  EXPECT_EQ(LoadImageByGuidAndId({}, IMG_CURSOR_ARROW), arrow);
  EXPECT_EQ(LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, kUnknownId), nullptr);
}

// Two ranges of ids are frames of strips, which the package is asked for by their place in the strip.
TEST(ImageCache, StripFramesAreAskedForByTheirPlace) {
  static constexpr int64_t kNoStrip = -1;
  static std::vector<std::pair<uint16_t, int64_t>> requests;
  static GUI_IMAGE_PACKAGE_PROTOCOL packages{};
  // Both functions only note the request and fail, since the test is about what is asked for and
  // not about decoding. The list is static because a lambda used as a function pointer can't
  // capture it.
  packages.GetImage = [](const EFI_GUID*, uint16_t id, const uint8_t**, size_t*) {
    requests.emplace_back(id, kNoStrip);
    return EFI_NOT_FOUND;
  };
  packages.GetStripFrame = [](const EFI_GUID*, uint16_t id, uint32_t kind, uint32_t frame, const uint8_t**,
                              size_t*) {
    requests.emplace_back(id, kind == 28 ? frame : kNoStrip);
    return EFI_NOT_FOUND;
  };
  ASSERT_EQ(InstallProtocolOnNewHandle(packages), EFI_SUCCESS);
  // The ids sit on both sides of each range's ends. 2385 to 2414 are frames 0 to 29, and 2415
  // starts again at 0.
  for (const uint16_t id : {2384, 2385, 2414, 2415, 2444, 2445})
    EXPECT_EQ(LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, id), nullptr);
  using Request = std::pair<uint16_t, int64_t>;
  EXPECT_THAT(requests, testing::ElementsAre(Request{2384, kNoStrip}, Request{2385, 0}, Request{2414, 29},
                                             Request{2415, 0}, Request{2444, 29}, Request{2445, kNoStrip}));
}

TEST(ImageCache, FailedLoadsGiveThePlaceholderAndAreTriedAgain) {
  StartBoard();
  host::Drive& first = host::AttachUsbDrive();
  // The placeholder is itself a file, found here on the second drive, so an unknown id now gives a
  // picture where the first test got null.
  host::AttachUsbDrive().AddFile(u"\\invalid.png", SamplePicture("translucent.png"));
  const SharedImage placeholder = LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, kUnknownId);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(LoadImageByPath("file://" + std::string(300, 'a')), placeholder);
  EXPECT_EQ(LoadImageByPath("file://a.jpg"), placeholder);
  // The same path failed a moment ago. Finding the file now shows that the failure was not
  // remembered.
  first.AddFile(u"\\a.jpg", SamplePicture("444.jpg"));
  EXPECT_EQ(LoadImageByPath("file://a.jpg")->Width(), 37);
}

// Three pixels are offered for different sizes. A 2 by 1 picture takes 1 and 2 and leaves the
// third; a 2 by 2 one takes all three and fills the missing fourth with 0.
TEST(ImageCache, PixelsFromMemoryAreBoundedAndReplaceWithoutFreeing) {
  constexpr EFI_GUID kKey = {1};
  const gfx::Pixel pixels[] = {1, 2, 3};
  const SharedImage old = LoadImageFromMemory(BytesOf(pixels), 2, 1, kKey);
  LoadImageFromMemory(BytesOf(pixels), 2, 2, kKey);
  // Empty input gives null and leaves the picture already stored under the key, which the last
  // line still finds.
  EXPECT_EQ(LoadImageFromMemory({}, 2, 2, kKey), nullptr);
  // The holder of the replaced picture keeps its pixels, because the cache gave up only its own
  // share.
  EXPECT_THAT(old->Pixels(), testing::ElementsAre(1, 2));
  EXPECT_THAT(LoadImageByGuidAndId(kKey, 0)->Pixels(), testing::ElementsAre(1, 2, 3, 0));
}

}  // namespace
