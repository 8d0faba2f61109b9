// Shift+Tab takes the focus back along the road that Tab took it, on every page and dialog that Tab walks.
#include <gmock/gmock.h>

#include "gui/toolkit/core/desktop.h"
#include "tests/host/drives.h"
#include "tests/support/setup_fixture.h"

namespace {

enum class Place {
  AdvancedFrame,
  QuickMode,
  StartPage,
  ConfirmDialog,
  PasswordDialog,
  OnScreenKeyboard,
  UserProfiles,
  FanPage,
  Search,
  Favorites,
};

class ShiftTab : public SetupFixture, public testing::WithParamInterface<Place> {
 protected:
  static void Open(Place place) {
    switch (place) {
      case Place::AdvancedFrame:
        return GoTo("Asset Tag");
      case Place::QuickMode:
        return host::Press(SCAN_F7);
      case Place::StartPage:
        host::Press(SCAN_ESC);
        return Choose("Ok");
      case Place::ConfirmDialog:
        return host::Press(SCAN_ESC);
      case Place::PasswordDialog:
        Choose("Security");
        return Choose("Set Administrator Password");
      case Place::OnScreenKeyboard:
        ClickText(u"Keyboard");
        return Click(MiddleOf(ValueNode(u"Asset Tag").View->GetBounds()));
      case Place::UserProfiles:
        GoToTab("Tools");
        return Choose("User Profiles");
      case Place::FanPage:
        return host::Press(SCAN_F6);
      case Place::Search:
        return host::Press(SCAN_F9);
      case Place::Favorites:
        return host::Press(SCAN_F3);
    }
  }

  static const CView* Focused() {
    return CDesktop::GetInstance().GetFocusChain().FindItem(FocusDirection::Current);
  }

  // Where the focus is before the first press and after each.
  static std::vector<const CView*> Walk(host::Key key, int presses) {
    std::vector<const CView*> visited{Focused()};
    for (int press = 0; press < presses; ++press) {
      host::Press(key);
      visited.push_back(Focused());
    }
    return visited;
  }

  // The profile page asks for one first.
  host::Drive& stick_ = host::AttachUsbDrive();
};

// Far enough to go round the largest ring, the Quick mode page's, once.
constexpr int kPresses = 10;

TEST_P(ShiftTab, RetracesTheRoadOfTab) {
  EnterSetup();
  Open(GetParam());
  WaitForAnimations();
  const std::vector<const CView*> forward = Walk(CHAR_TAB, kPresses);
  std::vector<const CView*> back = Walk(host::Key(CHAR_TAB, EFI_LEFT_SHIFT_PRESSED), kPresses);
  std::ranges::reverse(back);
  // The Start page has one area, its buttons, among which the arrows move.
  if (GetParam() != Place::StartPage) EXPECT_NE(forward.front(), forward[1]) << "Tab does not move";
  EXPECT_EQ(back, forward);
}

constexpr const char* kPlaceNames[] = {"AdvancedFrame",  "QuickMode",        "StartPage",    "ConfirmDialog",
                                       "PasswordDialog", "OnScreenKeyboard", "UserProfiles", "FanPage",
                                       "Search",         "Favorites"};

INSTANTIATE_TEST_SUITE_P(Everywhere, ShiftTab,
                         testing::Values(Place::AdvancedFrame, Place::QuickMode, Place::StartPage,
                                         Place::ConfirmDialog, Place::PasswordDialog, Place::OnScreenKeyboard,
                                         Place::UserProfiles, Place::FanPage, Place::Search,
                                         Place::Favorites),
                         [](const auto& place) { return kPlaceNames[static_cast<size_t>(place.param)]; });

}  // namespace
