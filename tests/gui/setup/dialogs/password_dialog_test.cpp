/*
 * Fills in the password dialogs for setup and for a drive, and follows each password to where it
 * ends up. A setup password goes through setup's variables and is stored only by
 * SaveSetupVariables, so the test saves before it reads the slot. A drive password goes straight
 * to the drive, whose security status is read instead. Rejected entries leave the dialog open for
 * another try.
 */
#include <gmock/gmock.h>

#include "engine/variables/variable_cache.h"
#include "platform/support/variables.h"
#include "post/boot/boot_options.h"
#include "post/security/hdd_security.h"
#include "post/security/passwords.h"
#include "tests/host/handles.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

namespace {

using namespace testing;

class PasswordDialogTest : public SetupFixture {
 protected:
  // Enter leads from each box to the next, and from the last to Ok.
  static void Submit(std::initializer_list<std::u16string_view> entries) {
    // An empty entry types nothing and moves on, so a box keeps what was typed there before.
    for (const std::u16string_view text : entries) {
      host::Type(text);
      host::Press(host::kEnter);
    }
    ASSERT_EQ(FocusedText(), "Ok");
    host::Press(host::kEnter);
  }

  // Reads the stored bytes and not setup's cache. The variable must have been saved, or the slice
  // would lie outside it.
  static ByteVector StoredSlot() {
    const ByteVector stored = host::VariableBytes(ENGINE_SETUP_DATA::kName, ENGINE_SETUP_DATA::kGuid);
    return ToVector(ByteSpan(stored).subspan(offsetof(ENGINE_SETUP_DATA, AdministratorPassword), kSlotSize));
  }

  static constexpr size_t kSlotSize = sizeof(ENGINE_SETUP_DATA::AdministratorPassword);
};

TEST_F(PasswordDialogTest, SetsChangesAndClearsASetupPassword) {
  EnterSetup();
  Choose("Security");
  Choose("Set Administrator Password");
  EXPECT_FALSE(Shows(u"Enter Current Password"));
  Submit({u"ab", u"ab"});
  EXPECT_TRUE(Shows(u"Invalid Password"));
  ClickText(u"Ok");
  // The backspace removes the x, leaving "abc", which matches "ABC": case does not count, and the
  // stored form is that of the capitals.
  Submit({u"abx\bc", u"ABC"});
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_EQ(StoredSlot(), EncodePasswordCopy(u"ABC", kSlotSize));
  EXPECT_TRUE(Shows(u"Installed"));

  Choose("Set Administrator Password");
  host::Type(u"abd");
  host::SaveScreenshot("password_dialog");
  // The first entry is empty because "abd" is already in the box for the current password.
  Submit({u"", u"new", u"new"});
  EXPECT_TRUE(Shows(u"Invalid Current Password. Retry?"));
  ClickText(u"Ok");
  Submit({u"", u"new", u"new"});
  EXPECT_TRUE(Shows(u"Invalid Password"));
  ClickText(u"Ok");
  // The right current password with two empty new ones means removal, which has to be confirmed
  // and leaves the slot all zeros.
  Submit({u"abc", u"", u""});
  EXPECT_TRUE(Shows(u"Clear Old Password. Continue?"));
  ClickText(u"Ok");
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_THAT(StoredSlot(), Each(0));
}

TEST_F(PasswordDialogTest, ADrivePasswordGoesToTheDriveAndARefusalIsShown) {
  DescribeSataDrive(host::Drive::Attach(host::SataPath(0)).Handle, 0, u"SSD");
  EnterSetup();
  Choose("Security");
  Choose("P0:SSD");
  Choose("Set User Password");
  Submit({u"disk", u"disk"});
  EXPECT_NE(gHddSecurityDevices.at(0).Status() & kHddSecurityEnabled, 0);
  // The password must not stay behind in the variable that backs the page.
  EXPECT_EQ(ReadQuestionValueAs<HDD_SECURITY_STATUS>(kVariableDriveSecurity).UserPassword[0], 0);

  Choose("Set User Password");
  Submit({u"disk", u"", u""});
  EXPECT_EQ(gHddSecurityDevices[0].Status() & kHddSecurityEnabled, 0);

  // A frozen drive refuses security commands. No password is set by now, so there are only two
  // boxes, and the drive's message comes before the dialog's own.
  FreezeLockAllHdds();
  Choose("Set User Password");
  Submit({u"late", u"late"});
  EXPECT_TRUE(Shows(u"The drive is locked or frozen"));
  host::Press(host::kEnter);
  EXPECT_TRUE(Shows(u"Invalid Password"));
}

}  // namespace
