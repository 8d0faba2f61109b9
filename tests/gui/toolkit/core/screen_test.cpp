// The desktop from the board's input to the pixels on the screen.
#include <gmock/gmock.h>

#include <random>

#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/palette.h"
#include "tests/support/desktop_fixture.h"

namespace {

using ScreenTest = DesktopFixture;

// A focusable 100 by 100 target that counts clicks and keeps the scan codes of the keys sent to
// it, so a test can tell a click from a drag and see which keys a wheel turn becomes.
struct Recorder : CController {
  explicit Recorder(CView& parent) : CController(parent) {
    GetView().SetSize(100, 100);
    GetView().SetPointerTarget(true);
    GetView().SetFocusable(true);
  }
  void OnClick(const PointerEvent&) override { ++Clicks; }
  // The action passed in is ignored. The scan code is read from the desktop's last key, and
  // returning true reports the key as handled.
  bool OnKey(ENGINE_ACTION) override {
    ScanCodes.push_back(CDesktop::GetInstance().GetLastKey().ScanCode);
    return true;
  }

  int Clicks = 0;
  std::vector<uint16_t> ScanCodes;
};

class DirtyRectangles : public DesktopFixture, public testing::WithParamInterface<int> {};

// Each seed is another run of changes.
INSTANTIATE_TEST_SUITE_P(Seeds, DirtyRectangles, testing::Range(1, 21));

// Makes random changes to a tree of views, lets the desktop redraw what it thinks has changed, and
// compares that screen with the one it draws after the whole page is invalidated. A difference
// means that some change marked too small an area.
TEST_P(DirtyRectangles, GiveWhatAFullCompositionGives) {
  std::mt19937 random(GetParam());
  // The limit must be above zero, and the result runs from 0 to limit - 1.
  const auto below = [&](int32_t limit) { return static_cast<int32_t>(random() % limit); };
  // With these sides, a child stays inside its parent until it is sent beyond it.
  std::vector<std::pair<CView*, int32_t>> views;
  for (int i = 0; i < 6; ++i) {
    views.emplace_back(&PageLayer().CreateChild(), 160);
    // This refers to the view and not to the vector's element, so it stays valid when adding the
    // children makes the vector grow.
    CView& parent = *views.back().first;
    for (int child = 0; child < 3; ++child) views.emplace_back(&parent.CreateChild(), 40);
  }
  for (const auto& [view, side] : views) view->SetSize(side, side);
  for (int round = 0; round < 60; ++round) {
    // One to twelve changes share a frame, so the areas that they touch can overlap before
    // anything is drawn.
    for (int change = below(12); change >= 0; --change) {
      const auto [view, side] = views[below(static_cast<int32_t>(views.size()))];
      switch (below(8)) {
        case 0:
          view->SetPosition(below(2 * side), below(2 * side));
          break;
        case 1:
          // A child of side 40 gets at most 79 here and at most position 79 from case 0. Together
          // that is 158, still inside its parent's smallest side of 160.
          view->SetSize(side + below(side), side + below(side));
          break;
        case 2:
          view->SetBackgroundColor(random() | (below(3) == 0 ? palette::kBlack : 0));
          break;
        case 3:
          // Values from 255 to 399 all become 255, so about a third of these changes make the view
          // fully opaque.
          view->SetAlpha(static_cast<uint8_t>(std::min(below(400), 255)));
          break;
        case 4:
          // For side 40 this gives -120 to 199, which reaches past the parent's edges on both
          // sides.
          view->SetPosition(below(8 * side) - 3 * side, below(8 * side) - 3 * side);
          break;
        case 5:
          view->SetRotation(below(4) == 0 ? 0 : below(360));
          break;
        case 6: {
          // A view made after the first frames, which may be hidden or cut off from the start.
          CView& made = view->CreateChild();
          // The new view is not added to the list, so later rounds change it only through the
          // views above it.
          made.SetSize(side / 2 + 1, side / 2 + 1);
          made.SetPosition(below(2 * side) - side / 2, below(2 * side) - side / 2);
          made.SetBackgroundColor(random() | palette::kBlack);
          made.SetVisible(below(3) != 0);
          break;
        }
        default:
          view->SetVisible(below(4) != 0);
      }
    }
    Settle();
    // The copy has to be taken before the invalidation below, which has the same screen drawn
    // afresh.
    const std::vector<uint32_t> pieced = host::ScreenPixels();
    PageLayer().InvalidateRect();
    Settle();
    // Comparing inside ASSERT_TRUE keeps a failure from printing two whole screens; the round is
    // printed instead.
    ASSERT_TRUE(pieced == host::ScreenPixels()) << round;
  }
}

TEST_F(ScreenTest, TheCursorLeavesNoTraceAndCostsSmallRectangles) {
  MovePointer({100, 100});
  // The cursor is already at its first place in this picture, so coming back must restore it
  // exactly, cursor included.
  const std::vector<uint32_t> before = host::ScreenPixels();
  // Forgets what was drawn so far, so that the size check below covers just the two moves that
  // follow.
  host::Blts().clear();
  MovePointer({700, 500});
  // This point is 3 right of and 10 below the pointer, inside the arrow, and proves that the
  // cursor was drawn at the new place.
  EXPECT_EQ(host::ScreenPixel(703, 510), palette::kWhite);
  MovePointer({100, 100});
  EXPECT_TRUE(before == host::ScreenPixels());
  for (const host::BltRectangle& blt : host::Blts()) EXPECT_LE(blt.Width * blt.Height, 32u * 32);
}

TEST_F(ScreenTest, AMoveCancelsAClickAndTheWheelIsUpAndDown) {
  auto& recorder = Create<Recorder>(PageLayer());
  // One pixel of movement between press and release is enough to lose the click.
  Drag({10, 10}, {11, 10});
  EXPECT_EQ(recorder.Clicks, 0);
  Click({10, 10});
  EXPECT_EQ(recorder.Clicks, 1);

  // The wheel arrives as keys, and keys go to the focused view, so the recorder has to be in the
  // focus chain first.
  Desktop().AddFocusItem(recorder.GetView(), true);
  Desktop().FocusFirstItem();
  TurnWheel(2);
  TurnWheel(-1);
  EXPECT_THAT(recorder.ScanCodes, testing::ElementsAre(SCAN_UP, SCAN_UP, SCAN_DOWN));
}

TEST_F(ScreenTest, AnEscapeColoursTextAndTakesNoRoom) {
  auto& text = Create<CTextView>(PageLayer());
  text.GetView().SetSize(160, 100);
  text.GetView().SetForegroundColor(0xFFFFFF10);
  text.SetText(u"Long help that wraps at its words");
  Settle();
  const std::vector<uint32_t> plain = host::ScreenPixels();
  // Without this check two screens with no text on them would pass as equal.
  EXPECT_NE(std::ranges::count(plain, 0xFFFFFF10), 0);
  // With the view's own colour changed to white, an equal picture can come only from the sequence
  // in the text. Any width given to the sequence would move the letters or the wraps.
  text.GetView().SetForegroundColor(palette::kWhite);
  text.SetText(u"\\x1b[;44;mLong help that wraps at its words");
  Settle();
  EXPECT_TRUE(plain == host::ScreenPixels());
}

// A line too long for its box is cut between letters and ends in "...", as a shorter text that says so would
// look; a line that fits is drawn whole.
TEST_F(ScreenTest, ALineTooLongEndsInAnEllipsis) {
  auto& text = Create<CTextView>(PageLayer());
  text.GetView().SetSize(120, 30);
  text.SetMultiLine(false);
  text.SetWordWrap(false);
  text.GetView().SetForegroundColor(0xFFFFFF10);
  // Returns the whole screen once the text is drawn, so two calls compare how two texts look and
  // not what the view says about them.
  const auto looks = [&text](std::u16string_view shown, bool elided) {
    text.SetElided(elided);
    text.SetText(shown);
    Settle();
    return host::ScreenPixels();
  };
  const std::u16string line = u"UEFI: QEMU USB HARDDRIVE (32MB)";
  const std::vector<uint32_t> elided = looks(line, true);
  ASSERT_NE(std::ranges::count(elided, 0xFFFFFF10), 0);
  // The loop tries ever shorter starts of the line with the dots typed out and elision off. It
  // stops at the first that looks like the elided line, with its length in kept, or at 0 if none
  // does.
  size_t kept = line.size();
  while (kept > 0 && looks(line.substr(0, --kept) + u"...", false) != elided) continue;
  EXPECT_GT(kept, 0u) << "no start of the line with an ellipsis looks the same";
  // The text is still the one that matched last, so this measures the cut line against the box's
  // width of 120.
  EXPECT_LT(text.MeasureText(text.GetText()), 120);

  EXPECT_TRUE(looks(u"UEFI: QEMU", true) == looks(u"UEFI: QEMU", false));
}

}  // namespace
