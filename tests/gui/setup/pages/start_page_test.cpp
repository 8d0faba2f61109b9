/*
 * Checks the Start page, which appears when the user leaves setup: its buttons, their order, the
 * boot order list and the boot list. SetUp stores four boot targets, Open goes through setup to
 * the page, and the tests then act by key or mouse. Results are read from the layout variable, the
 * boot order and the list of started options. A stored layout has to be written before Open.
 */
#include <gmock/gmock.h>

#include "platform/support/variables.h"
#include "post/flow/boot_flow.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"

namespace {

using host::kEnter;
using host::Press;
using testing::ElementsAre;

constexpr EFI_GUID kLayoutGuid = "4DB88A62-6721-47A0-9082-280B00323594"_guid;

class StartPage : public SetupFixture {
 protected:
  // Target 3 comes first, so it is the one that Continue Boot starts. Target 4 is active but
  // hidden, and the tests expect it to keep its last place when the others move.
  void SetUp() override {
    StartBoard();
    for (const uint16_t number : {1, 2, 3}) AddBootTarget(number);
    AddBootTarget(4, {.Attributes = LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN});
    StoreBootOrder({3, 2, 1, 4});
  }

  static void Open() {
    EnterSetup();
    // From a row of the top form, as a user leaves setup.
    Press(SCAN_ESC);
    Choose("Ok");
    if (!Shows(u"Continue Boot")) FAIL() << "no Start page";
  }

  static void StoreLayout(const std::vector<uint16_t>& order) {
    WriteVariable(u"FPLayoutOrder", kLayoutGuid, kVariableStoredRuntime, BytesOfElements(order));
  }

  static gfx::Point MiddleOfText(std::u16string_view text) { return MiddleOf(Find(text)->View->GetBounds()); }

  static void SaveFromSetup() {
    ClickText(u"Enter Setup");
    Press(SCAN_F10);
    Choose("Ok");
    host::RunToEnd();
  }
};

TEST_F(StartPage, TheButtonsStandInTheStoredOrder) {
  // Button 9 is the BBS Menu and 6 is Continue Boot, so three steps to the right lead from the
  // first to the fourth place.
  StoreLayout({9, 8, 7, 6, 5});
  Open();
  EXPECT_EQ(FocusedText(), "BBS Menu");
  Press({SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT});
  EXPECT_EQ(FocusedText(), "Continue Boot");
  Press(kEnter);
  host::RunToEnd();
  EXPECT_THAT(StartedOptions(), ElementsAre(3));
}

TEST_F(StartPage, ABadOrderIsIgnoredAndADraggedOneSaved) {
  StoreLayout({200, 5});
  Open();
  host::SaveScreenshot("start_page");
  const gfx::Point second = MiddleOfText(u"Continue Boot");
  // The drop point lies 10 pixels right of the middle of Continue Boot, which puts Enter Setup
  // behind it: 5, 6, 7, 8, 9 becomes 6, 5, 7, 8, 9.
  Drag(MiddleOfText(u"Enter Setup"), {second.X + 10, second.Y});
  SaveFromSetup();
  EXPECT_THAT(ReadVariableArray<uint16_t>(u"FPLayoutOrder", kLayoutGuid), ElementsAre(6, 5, 7, 8, 9));
}

TEST_F(StartPage, ADraggedBootOrderIsStoredAndSurvivesTheNextSave) {
  Open();
  ClickText(u"Boot Order");
  Drag(MiddleOfText(u"Target 1"), MiddleOfText(u"Target 3"));
  host::SaveScreenshot("boot_order_page");
  // Leaving the list asks first. Cancel must leave the stored order alone and keep the drag
  // pending, so that the second Esc can still store it.
  Press(SCAN_ESC);
  Choose("Cancel");
  EXPECT_THAT(ReadBootOrder(), ElementsAre(3, 2, 1, 4));
  Press(SCAN_ESC);
  Choose("Ok");
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1, 3, 2, 4));
  SaveFromSetup();
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1, 3, 2, 4));
}

// The same by keys alone: to the tile, into the list, an entry moved up, and back with Esc.
TEST_F(StartPage, TheBootOrderIsChangedAndStoredByKeysAlone) {
  Open();
  while (FocusedText() != "Boot Order") Press(SCAN_RIGHT);
  Press(kEnter);
  EXPECT_EQ(FocusedText(), "Target 3");
  // Two steps down reach Target 1, and one plus moves it up a single place: 3, 2, 1 becomes 3, 1,
  // 2.
  Press({SCAN_DOWN, SCAN_DOWN, u'+'});
  Press(SCAN_ESC);
  EXPECT_TRUE(Shows(u"Save configuration and exit?"));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Continue Boot"));
  EXPECT_THAT(ReadBootOrder(), ElementsAre(3, 1, 2, 4));
}

TEST_F(StartPage, TheBootListStartsTheEntryShownUnlessSetupIsForced) {
  Open();
  ClickText(u"BBS Menu");
  host::SaveScreenshot("boot_list_page");
  gForcedSetup = true;
  Choose("Target 1");
  EXPECT_THAT(StartedOptions(), testing::IsEmpty());
  gForcedSetup = false;
  // The focus is still on Target 1, so Enter alone starts it once setup is no longer forced.
  Press(kEnter);
  EXPECT_THAT(StartedOptions(), ElementsAre(1));
}

// A shell that is nowhere is said to be missing; the page is back once the message is closed.
TEST_F(StartPage, TheShellButtonSaysWhenThereIsNoShell) {
  Open();
  ClickText(u"EFI Shell");
  EXPECT_TRUE(Shows(u"No EFI shell was found"));
  EXPECT_FALSE(Shows(u"Cancel"));
  Choose("Ok");
  EXPECT_TRUE(Shows(u"Continue Boot"));
}

}  // namespace
