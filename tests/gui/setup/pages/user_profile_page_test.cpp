/*
 * Checks saving and loading of setup profiles, and the text report, on a USB drive that the test
 * host provides. The tests open the page from the Tools tab, save with F2 or Ctrl+F2 and close
 * each message with Dismiss. They then compare the files on the drive with the expected bytes, or
 * the settings with their earlier values. Faults are made by changing the drive's state or the
 * content of a file.
 */
#include <gmock/gmock.h>

#include "board/setup/user_profiles.h"
#include "platform/support/pool.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "tests/host/drives.h"
#include "tests/support/setup_fixture.h"

namespace {

using host::kEnter;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class UserProfileTest : public SetupFixture {
 protected:
  static void OpenPage() {
    GoToTab("Tools");
    Choose("User Profiles");
  }

  // Without modifiers F2 writes a profile, name.CMO; with left Ctrl it writes the report,
  // name_setting.txt. The resulting message stays open, so a Dismiss has to follow.
  static void Save(std::u16string_view name, uint32_t modifiers = 0) {
    host::Press(host::Key(SCAN_F2, modifiers));
    host::Type(name);
    host::Press(kEnter);
  }

  // Enter also accepts the default answer where the message is a question. It is pressed even if
  // the expected message is missing, as EXPECT_TRUE does not stop the test.
  static void Dismiss(std::u16string_view message) {
    EXPECT_TRUE(Shows(message)) << UnicodeToAsciiString(message);
    host::Press(kEnter);
  }

  static void SetAssetTag(std::u16string_view tag) {
    GoToTab("Main");
    Enter("Asset Tag", tag);
  }

  // Attached while the fixture is constructed, so the drive is there before a test enters setup.
  host::Drive& stick = host::AttachUsbDrive();
};

TEST_F(UserProfileTest, ASavedProfileBringsTheSettingsBack) {
  EnterSetup();
  SetAssetTag(u"kept");
  OpenPage();
  Save(u"one");
  Dismiss(u"BIOS settings saved: fs0:\\one.CMO");
  size_t size = 0;
  void* exported = nullptr;
  ASSERT_EQ(board::TransferUserProfile(USER_PROFILE_EXPORT, &size, &exported), EFI_SUCCESS);
  EXPECT_EQ(*stick.FileContent(u"one.CMO"), ToVector(Buffer(exported, size)));
  host::SaveScreenshot("user_profiles");
  host::Press({SCAN_F10, SCAN_ESC});
  Dismiss(u"Do you want to exit");
  // Overwrites the saved value, so that only a real load can bring "kept" back.
  SetAssetTag(u"lost");

  // The sound copy is entry 300 of a folder; all before it are damaged.
  ByteVector damaged = *stick.FileContent(u"one.CMO");
  // One flipped bit leaves the size as it was, so the damage can be found by the content only.
  damaged[damaged.size() / 2] ^= 1;
  for (int i = 0; i < 299; ++i) stick.AddFile(FormatText(u"many\\%d.cmo", i), damaged);
  stick.AddFile(u"many\\good.cmo", *stick.FileContent(u"one.CMO"));
  OpenPage();
  host::Press({kEnter, SCAN_DOWN, kEnter, SCAN_DOWN, kEnter, kEnter});
  Dismiss(u"Vemo User Profile failed to load the profile. \n(File has been damaged)");

  // A screenshot in between leaves the question waiting.
  host::Press({SCAN_END, kEnter, SCAN_F12, kEnter});
  Dismiss(u"Image saved in");
  Dismiss(u"Do you want to load the BIOS settings?");
  Dismiss(u"BIOS settings loaded successfully!");
  ClickText(u"Exit");
  Dismiss(u"Do you want to exit");
  GoToTab("Main");
  EXPECT_EQ(ValueOf(u"Asset Tag"), "kept");
}

TEST_F(UserProfileTest, AFailedSaveKeepsTheOldProfile) {
  stick.AddFile(u"one.CMO", BytesOf("old"));
  EnterSetup();
  OpenPage();
  Save(u"..\\x");
  Dismiss(u"Vemo User Profile failed to save");
  stick.FreeBytes = 10;
  Save(u"one");
  Dismiss(u"Vemo User Profile failed to save");
  // The faults add up: neither is reset, so the second round runs with the drive both
  // write-protected and removed, and with only 10 bytes free.
  for (bool* fault : {&stick.WriteProtected, &stick.Removed}) {
    *fault = true;
    Save(u"one");
    Dismiss(u"USB flash drive with NTFS");
  }
  // A failed save must leave neither a partial nor a temporary file behind.
  EXPECT_THAT(stick.Names(), ElementsAre(u"one.CMO"));
  EXPECT_EQ(AsciiFromBytes(*stick.FileContent(u"one.CMO")), "old");
}

TEST_F(UserProfileTest, TabWalksToTheButtonsThatTheKeysAlsoReach) {
  EnterSetup();
  OpenPage();
  std::vector<std::string> visited{FocusedText()};
  for (int presses = 0; presses < 5; ++presses) {
    host::Press(CHAR_TAB);
    visited.push_back(FocusedText());
  }
  // As they stand: the drives, the files, the two Save buttons under them, and Exit at the foot.
  EXPECT_THAT(visited,
              ElementsAre("fs0:\\", "", "Save Profile (F2)", "Save Text Report (Ctrl+F2)", "Exit", "fs0:\\"));
  const host::Key shift_tab(CHAR_TAB, EFI_LEFT_SHIFT_PRESSED);
  // The five tabs ended on the first stop again, so two steps back pass Exit and land on the
  // report button.
  host::Press({shift_tab, shift_tab});
  ASSERT_THAT(FocusedText(), testing::StartsWith("Save Text Report"));
  host::Press(kEnter);
  host::Type(u"two");
  host::Press(kEnter);
  Dismiss(u"BIOS settings saved: fs0:\\two_setting.txt");
}

TEST_F(UserProfileTest, TheReportListsVisibleQuestionsAndReplacesALongerOne) {
  // Longer than the report, so any bytes left of the old file would follow the closing bracket and
  // fail the check of the ending.
  stick.AddFile(u"one_setting.txt", ByteVector(100'000, '#'));
  EnterSetup();
  SetAssetTag(u"desk");
  OpenPage();
  Save(u"one", EFI_LEFT_CONTROL_PRESSED);
  Dismiss(u"BIOS settings saved: fs0:\\one_setting.txt");
  EXPECT_THAT(stick.Names(), ElementsAre(u"one_setting.txt"));
  const std::u16string report = TextFromBytes(*stick.FileContent(u"one_setting.txt"));
  EXPECT_TRUE(report.starts_with(u"\uFEFF[20") && report.ends_with(u"]\r\n"));
  EXPECT_THAT(UnicodeToAsciiString(report), HasSubstr("\r\nAsset Tag [desk]\r\n"));
  // Fast boot is off, and so its USB choice is hidden.
  EXPECT_THAT(UnicodeToAsciiString(report), HasSubstr("\r\nFast Boot [Disabled]\r\n"));
  EXPECT_THAT(UnicodeToAsciiString(report), Not(HasSubstr("\r\nUSB Support [")));
}

}  // namespace
