// A pointer moving down a page's rows repaints only what its highlight changes; the screen must be the one
// that painting the whole page afresh gives.
#include "gui/toolkit/core/compositor.h"
#include "tests/host/graphics.h"
#include "tests/support/setup_fixture.h"

namespace {

using RowHover = SetupFixture;

constexpr int32_t kRowHeight = 24;
constexpr int kMoves = 7;
constexpr gfx::Point kFirstRow{300, 130};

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
  for (int step = 0; step < kMoves; ++step) {
    MovePointer({kFirstRow.X, kFirstRow.Y + kRowHeight * step});
    const std::vector<uint32_t> moved = host::ScreenPixels();
    ASSERT_TRUE(moved == RepaintedWhole()) << "after move " << step;
  }
  host::SaveScreenshot("hovered row");
}

}  // namespace
