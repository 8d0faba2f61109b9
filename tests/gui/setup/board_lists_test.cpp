// The board's pages that are reached through a row for each drive, legacy group or driver.
#include <gmock/gmock.h>

#include "engine/boot_lists.h"
#include "engine/data/setup_tables.h"
#include "platform/support/variables.h"
#include "tests/host/handles.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

namespace {

// Starts a board with two SATA drives, then opens setup with CsmLaunch enabled. The drives are
// described before the board starts, so that they are there when it looks for them. The variable
// is changed between the start and the entry: value() needs the record to exist already, and setup
// has to see the new setting.
class BoardLists : public SetupFixture {
 protected:
  void SetUp() override {
    DescribeSataDrive(host::Drive::Attach(host::SataPath(0)).Handle, 0, u"First");
    DescribeSataDrive(host::Drive::Attach(host::SataPath(1)).Handle, 1, u"Second");
    StartBoard();
    SETUP_VARIABLE setup = ReadRecordVariable<SETUP_VARIABLE>().value();
    setup.CsmLaunch = AutoSwitchOption::Enabled;
    UpdateRecordVariable(setup);
    EnterSetup();
  }
};

TEST_F(BoardLists, EachDriveHasItsSecurityPage) {
  Choose("Security");
  host::SaveScreenshot("security_page");
  // The start of the row's text is enough to find it; P1 is the port of the drive named Second.
  Choose("P1:");
  host::SaveScreenshot("drive_security_page");
  EXPECT_EQ(ValueOf(u"Security Supported"), "Yes");
  EXPECT_EQ(ValueOf(u"Security Enabled"), "No");
}

TEST_F(BoardLists, ALegacyGroupsDevicesCanChangePlaces) {
  GoToTab("Boot");
  Choose("Hard Drive BBS Priorities");
  host::SaveScreenshot("legacy_priorities_page");
  EXPECT_THAT(ValueOf(u"Boot Option #1"), testing::StartsWith("First"));
  Choose("Boot Option #1");
  // Down and Enter pick the second device in the list of choices. First is not lost or doubled but
  // moves to the second place.
  host::Press({SCAN_DOWN, host::kEnter});
  EXPECT_THAT(ValueOf(u"Boot Option #2"), testing::StartsWith("First"));
}

// Each row of a generated list has the entry at its own place as its default.
TEST_F(BoardLists, TheRowsOfAGeneratedListDefaultToTheEntriesInTheirPlaces) {
  const auto default_of = [](std::u16string_view row) {
    const ByteVector& value = ValueNode(row).Item.Control->StandardDefault;
    // A default of any other size gives no value, so the comparison fails instead of reading past
    // the bytes.
    return value.size() == sizeof(uint16_t) ? std::optional(ByteReader(value).Read<uint16_t>())
                                            : std::nullopt;
  };
  GoToTab("Boot");
  // The assertions guard the indexing and the pointer below, which would otherwise crash the test.
  ASSERT_FALSE(gBootOptions.empty());
  EXPECT_EQ(default_of(u"Boot Option #1"), gBootOptions[0].Number);
  Choose("Hard Drive BBS Priorities");
  // Read after the page has been chosen, since the pointer stands for the group on display. Its
  // two members are the drives from SetUp.
  ASSERT_NE(gCurrentLegacyGroupOption, nullptr);
  ASSERT_EQ(gCurrentLegacyGroupOption->GroupMembers.size(), 2u);
  EXPECT_EQ(default_of(u"Boot Option #1"), gCurrentLegacyGroupOption->GroupMembers[0].BbsIndex);
  EXPECT_EQ(default_of(u"Boot Option #2"), gCurrentLegacyGroupOption->GroupMembers[1].BbsIndex);
}

TEST_F(BoardLists, ADriversControllersAreListedWithTheirHealth) {
  GoToTab("Advanced");
  Choose("Driver Health");
  // End goes to the last row, so the test need not know how many drivers or controllers are
  // listed.
  host::Press(SCAN_END);
  host::Press(host::kEnter);
  host::SaveScreenshot("controller_health_page");
  host::Press(SCAN_END);
  EXPECT_THAT(FocusedText(), testing::HasSubstr("     "));
}

}  // namespace
