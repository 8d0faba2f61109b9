/*
 * Checks that a view asks for its picture when it is first drawn, not when the picture is set, and
 * that views with the same id share one decoded image. The fixture puts its own function in front
 * of the package's GetImage, which notes the id and passes the call on.
 */
#include <gmock/gmock.h>

#include "generated/pictures.h"
#include "gui/toolkit/core/view.h"
#include "gui/toolkit/images/image_cache.h"
#include "gui/toolkit/widgets/picture.h"
#include "platform/protocols/image_package.h"
#include "platform/support/protocols.h"
#include "tests/support/desktop_fixture.h"

namespace {

using namespace testing;

// Notes which pictures the package is asked for.
class PictureViews : public DesktopFixture {
 protected:
  // The replacement is stored as a plain function pointer, so its lambda can capture nothing. That
  // is why the original function and the list of ids are static.
  PictureViews() {
    auto* packages = LocateProtocol<GUI_IMAGE_PACKAGE_PROTOCOL>();
    original_ = std::exchange(packages->GetImage,
                              [](const EFI_GUID* package, uint16_t id, const uint8_t** data, size_t* size) {
                                fetched_.push_back(id);
                                return original_(package, id, data, size);
                              });
  }

  static CView& PictureView(uint16_t id, bool visible) {
    CView& view = PageLayer().CreateChild();
    view.SetWidth(32);
    view.SetHeight(32);
    view.SetNeedsSurface(true);
    view.SetDrawImage(true);
    view.SetVisible(visible);
    view.SetImageById(GUI_IMAGE_PACKAGE_GUID, id);
    return view;
  }

  static inline decltype(GUI_IMAGE_PACKAGE_PROTOCOL::GetImage) original_;
  static inline std::vector<uint16_t> fetched_;
};

TEST_F(PictureViews, ArePicturesDecodedWhenFirstDrawnAndOnceForAll) {
  CView& shown = PictureView(IMG_HELP, true);
  PictureView(IMG_HELP, true);
  CView& hidden = PictureView(IMG_MONITOR, false);
  EXPECT_THAT(fetched_, IsEmpty());

  Settle();
  EXPECT_EQ(std::ranges::count(fetched_, IMG_HELP), 1);
  EXPECT_THAT(fetched_, Not(Contains(IMG_MONITOR)));
  // This lookup comes after the count above, so it can't be what caused the fetch.
  EXPECT_EQ(shown.GetImage(), LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, IMG_HELP).get());

  // Becoming visible is enough to have the picture fetched at the next frame.
  hidden.SetVisible(true);
  Settle();
  EXPECT_EQ(std::ranges::count(fetched_, IMG_MONITOR), 1);
  EXPECT_NE(hidden.GetImage(), nullptr);
}

}  // namespace
