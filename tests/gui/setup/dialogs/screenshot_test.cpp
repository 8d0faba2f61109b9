/*
 * Takes screenshots with F12 on a simulated USB drive and checks the saved file or the message
 * that explains the failure.
 */
#include "platform/gfx/decoders/image_decoder.h"
#include "tests/host/drives.h"
#include "tests/support/setup_fixture.h"

namespace {

using ScreenshotTest = SetupFixture;

TEST_F(ScreenshotTest, SavesTheScreenAsItWasBeforeThePopup) {
  EnterSetup();
  host::Drive& stick = host::AttachUsbDrive();
  // Taken before F12 opens the popup. The second F12 must neither capture the popup nor add a
  // file.
  const std::vector<uint32_t> screen = host::ScreenPixels();
  host::Press({SCAN_F12, SCAN_F12});
  host::SaveScreenshot("screenshot_drives");
  host::Press(host::kEnter);
  EXPECT_TRUE(Shows(u"Image saved in fs0:\\"));
  host::Press(host::kEnter);
  EXPECT_TRUE(IsPageShown(gCurrentPageNode));
  ASSERT_EQ(stick.Names().size(), 1u);
  const ByteVector file = *stick.FileContent(stick.Names()[0]);
  // 54 bytes of bitmap headers and 1024 * 768 pixels of 4 bytes: 54 + 3145728.
  EXPECT_EQ(file.size(), 3'145'782u);
  EXPECT_TRUE(std::ranges::equal(gfx::DecodeImage(file)->Pixels(), screen));
}

TEST_F(ScreenshotTest, SaysWhyNothingWasSaved) {
  EnterSetup();
  host::Press(SCAN_F12);
  EXPECT_TRUE(Shows(u"Please ensure that USB flash drive"));
  host::Drive& stick = host::AttachUsbDrive();
  stick.FreeBytes = 1000;
  // The first Enter closes the previous message, then F12 and Enter try again with the drive's new
  // state.
  host::Press({host::kEnter, SCAN_F12, host::kEnter});
  EXPECT_TRUE(Shows(u"USB flash drive is out of resources."));
  stick.WriteProtected = true;
  host::Press({host::kEnter, SCAN_F12, host::kEnter});
  EXPECT_TRUE(Shows(u"USB flash drive with NTFS"));
  host::Press({host::kEnter, SCAN_F12, SCAN_ESC});
  EXPECT_TRUE(IsPageShown(gCurrentPageNode));
  // None of the failed or cancelled attempts may leave a file behind.
  EXPECT_TRUE(stick.Names().empty());
}

}  // namespace
