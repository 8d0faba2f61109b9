/*
 * Drives the favorites page of setup with keys and mouse clicks and checks what it shows, what it
 * stores and which form a favorite opens. The tests start setup, open the page with F3 and then
 * act on its tree of settings, on its list of favorites or on both. Results are read from the
 * screen, from the controls that FindFavoriteControls returns, and from the stored variables.
 */
#include <gmock/gmock.h>

#include "engine/data/setup_tables.h"
#include "generated/form_ids.h"
#include "gui/setup/forms/favorites.h"
#include "gui/setup/forms/form_lookup.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/variables.h"
#include "tests/host/variables.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

namespace {

using namespace testing;

class FavoritesPageTest : public SetupFixture {
 protected:
  // Stops after 12 presses, so a text that never gets the focus fails the assertion and does not
  // hang the run. The assertion leaves only this helper; the calling test goes on.
  static void TabTo(std::string_view text) {
    for (int presses = 0; presses < 12 && !FocusedText().starts_with(text); ++presses) host::Press(CHAR_TAB);
    ASSERT_THAT(FocusedText(), StartsWith(text));
  }

  static void DownTo(std::string_view text) {
    for (int presses = 0; presses < 40 && !FocusedText().starts_with(text); ++presses) host::Press(SCAN_DOWN);
    ASSERT_THAT(FocusedText(), StartsWith(text));
  }

  static std::optional<uint8_t> DeletedAll() {
    return ReadVariableAs<uint8_t>(u"CheckFavDelAll", gVemoVariableGuid);
  }
};

TEST_F(FavoritesPageTest, AFavoriteFromDeepInTheTreeIsSavedAndOpensAfterAReboot) {
  host::RunEarlierBoot([] {
    EnterSetup();
    host::Press(SCAN_F3);
    EXPECT_TRUE(Shows(u"Memory Frequency"));
    ClickText(u"Delete All");
    EXPECT_EQ(DeletedAll(), 1);
    EXPECT_FALSE(Shows(u"Memory Frequency"));

    ClickText(u"Advanced");
    DownTo("Onboard Devices");
    host::Press(SCAN_RIGHT);
    DownTo("Serial Port");
    host::Press({SCAN_RIGHT, SCAN_DOWN, SCAN_DOWN, host::kEnter, host::kEnter});
    EXPECT_THAT(FocusedText(), StartsWith("I/O Address"));
    EXPECT_EQ(DeletedAll(), 0);
    host::Press({SCAN_ESC, SCAN_F10, host::kEnter});
    EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
  });
  // The size of a single reference: the default favorites deleted in the earlier boot did not come
  // back with the new one.
  EXPECT_THAT(host::VariableBytes(u"MyFav", gVemoVariableGuid), SizeIs(sizeof(SETUP_ITEM_REF)));

  EnterSetup();
  host::Press({SCAN_F3, CHAR_TAB});
  host::Press(SCAN_F4);
  EXPECT_EQ(GetPageInfo(FindFavoriteControls().at(0)->PageId)->FormId, kFormSerialPort);
  EXPECT_THAT(CurrentFormTitle(), StartsWith("Serial Port"));
  EXPECT_THAT(FocusedText(), StartsWith("I/O Address"));
}

TEST_F(FavoritesPageTest, RowsCanBeDeletedToTheLastAndRecovered) {
  EnterSetup();
  host::Press(SCAN_F3);
  host::SaveScreenshot("favorites");
  const auto defaults = FindFavoriteControls();
  TabTo("Memory Frequency");
  host::Press({SCAN_DOWN, SCAN_DELETE});
  // With row 1 deleted, the former row 2 moves up into its place.
  EXPECT_EQ(FindFavoriteControls().at(1), defaults.at(2));
  // One row is already gone, so size - 1 rounds empty the list: of 8 defaults, 7 are left and i
  // runs from 1 to 7. The pointer moves down a pixel each round, to y 71, 72 and so on, between
  // the key presses.
  for (size_t i = 1; i < defaults.size(); ++i) {
    MovePointer({800, 70 + static_cast<int32_t>(i)});
    host::Press({SCAN_DELETE, SCAN_UP});
  }
  EXPECT_THAT(FindFavoriteControls(), IsEmpty());

  host::Press(SCAN_ESC);
  GoToTab("My Favorites");
  EXPECT_FALSE(Shows(u"Memory Frequency"));
  host::Press(SCAN_F3);
  TabTo("Recover Default");
  host::Press({host::kEnter, SCAN_ESC});
  EXPECT_TRUE(Shows(u"Memory Frequency"));
}

TEST_F(FavoritesPageTest, TheMouseAloneAddsAndOpens) {
  EnterSetup();
  host::Press(SCAN_F3);
  ClickText(u"Delete All");
  ClickText(u"Boot");
  const gfx::Rect node = Find(u"Fast Boot")->View->GetBounds();
  // Aims 10 pixels inside the row's right edge, where a click adds the setting to the favorites.
  Click({node.X + node.Width - 10, node.Y + 12});
  ASSERT_THAT(FindFavoriteControls(), SizeIs(1));
  Click({700, 79});
  EXPECT_EQ(CurrentFormTitle(), "Boot");
}

TEST_F(FavoritesPageTest, ExpandsEverythingEvenWhenFormsLeadToEachOther) {
  EnterSetup();
  const PAGE_INFO& advanced = *FindSetupPageByFormId(kFormAdvanced);
  // Points the references on the Devices form back to Advanced, before the page is opened.
  // Expanding must still come to an end.
  for (CONTROL_INFO* control : FindSetupPageByFormId(kFormDevices)->Controls) {
    if (control->Type == CONTROL_TYPE_REF) control->TargetPageId = advanced.PageId;
  }
  host::Press(SCAN_F3);
  ClickText(u"Advanced");
  EXPECT_FALSE(Shows(u"Security Device Support"));
  ClickText(u"expand all");
  EXPECT_TRUE(Shows(u"Security Device Support"));
  const std::string first = FocusedText();
  Click({272, 566});
  WaitForAnimations();
  host::SaveScreenshot("favorites_expanded");
  EXPECT_NE(FocusedText(), first);
  ClickText(u"collapse all");
  EXPECT_FALSE(Shows(u"Security Device Support"));

  // Another page's tree starts at its top, however far this one was scrolled.
  ClickText(u"expand all");
  Click({272, 566});
  ClickText(u"Main");
  WaitForAnimations();
  EXPECT_EQ(Find(u"System Date")->View->GetBounds().Y, 68);
}

}  // namespace
