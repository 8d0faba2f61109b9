// A pointer moving down a page's rows repaints only what its highlight changes; the screen must be the one
// that painting the whole page afresh gives.
#include "gui/toolkit/core/compositor.h"
#include "tests/host/graphics.h"
#include "tests/support/setup_fixture.h"

namespace {

using RowHover = SetupFixture;

// Down the first rows in steps shorter than a row, so that some moves stay on a row and some enter the next.
constexpr int32_t kStep = 24;
constexpr int kMoves = 7;
constexpr gfx::Point kFirstRow{300, 130};
// Far from the pointer, on the row that the last move enters.
constexpr gfx::Point kOnLastRow{600, 258};

// A new back buffer, composed whole from every view, at once: a later pass could show a newer sensor value.
std::vector<uint32_t> RepaintedWhole() {
  CCompositor& compositor = CCompositor::GetInstance();
  EXPECT_TRUE(compositor.SetRootView(compositor.GetRootView()));
  compositor.Update();
  return host::ScreenPixels();
}

TEST_F(RowHover, EachMoveShowsWhatAWholeRepaintShows) {
  EnterSetup();
  GoToTab("Advanced");
  WaitForAnimations();
  const uint32_t before = host::ScreenPixel(kOnLastRow.X, kOnLastRow.Y);
  for (int step = 0; step < kMoves; ++step) {
    MovePointer({kFirstRow.X, kFirstRow.Y + kStep * step});
    const std::vector<uint32_t> moved = host::ScreenPixels();
    ASSERT_TRUE(moved == RepaintedWhole()) << "after move " << step;
  }
  host::SaveScreenshot("hovered row");
  EXPECT_NE(host::ScreenPixel(kOnLastRow.X, kOnLastRow.Y), before) << "the last row is not highlighted";
}

}  // namespace
