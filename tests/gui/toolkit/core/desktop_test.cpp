/*
 * Exercises the desktop's modal loop, timers, focus chain, animations, compositing, kinetic
 * scrolling and line breaking on a simulated host whose clock and input the tests control. Several
 * tests re-enter the desktop from a callback: a timer or key handler runs another pass or loop,
 * quits one, or destroys views that are in use. RunModalPass makes one pass by hand, while
 * RunModalLoop goes on until QuitModalLoop, so a test that uses the loop has to arrange its own
 * end.
 */
#include "gui/toolkit/core/animation.h"
#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/core/drag.h"
#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/core/timer.h"
#include "gui/toolkit/fonts.h"
#include "tests/host/machine.h"
#include "tests/support/desktop_fixture.h"

namespace {

using namespace std::chrono_literals;

// A focusable view whose reactions a test plugs in. It joins the focus chain on construction, so
// the order of creation is the order of focus.
class Probe : public CController {
 public:
  explicit Probe(CView& parent) : CController(parent) {
    CDesktop::GetInstance().AddFocusItem(GetView(), true);
  }

  bool OnKey(ENGINE_ACTION) override {
    // A copy, because the handler may destroy this probe and with it WhenKey, while the call is
    // still running. A key counts as handled if a handler is set.
    const auto handler = WhenKey;
    return handler && (handler(), true);
  }
  void OnBlur() override {
    if (WhenBlurred) WhenBlurred();
  }

  std::function<void()> WhenKey;
  std::function<void()> WhenBlurred;
};

CView& AddBox(CView& parent, const gfx::Rect& bounds, gfx::Color color) {
  CView& box = parent.CreateChild();
  box.SetPosition(bounds.X, bounds.Y);
  box.SetSize(bounds.Width, bounds.Height);
  box.SetBackgroundColor(color);
  return box;
}

using DesktopTest = DesktopFixture;

// The inner loop runs inside the opener's callback. The closer keeps ticking: its first tick ends
// the inner loop, its second the outer one. In between, the restarted opener has time for at least
// two ticks; a quit that ended both loops would leave the count at 0.
TEST_F(DesktopTest, ClosingAnInnerDialogLeavesTheOuterOneOpen) {
  int outer_ticks_after_inner = 0;
  Timer closer;
  Timer opener;
  opener.Start(1, [&] {
    closer.Start(3, [&] { Desktop().QuitModalLoop(); });
    Desktop().RunModalLoop();
    opener.Start(1, [&] { ++outer_ticks_after_inner; });
  });
  Desktop().RunModalLoop();
  EXPECT_GE(outer_ticks_after_inner, 2);
}

// Work that shows its progress runs passes of its own, in which the user may close the dialog around it.
TEST_F(DesktopTest, AQuitDuringASinglePassEndsTheLoopAroundIt) {
  Probe& probe = Create<Probe>(PageLayer());
  Desktop().FocusFirstItem();
  probe.WhenKey = [&] { Desktop().QuitModalLoop(); };
  bool fell_back = false;
  Timer work;
  work.Start(1, [&] {
    work.Stop();
    // The queued key is read by the nested pass, not by the loop, so the quit request arises
    // inside that pass and has to outlast it.
    host::QueueKey(u'x');
    Desktop().RunModalPass();
  });
  // Ends the loop if the request gets lost, so that the test fails instead of hanging.
  Timer fallback;
  fallback.Start(20, [&] {
    fell_back = true;
    Desktop().QuitModalLoop();
  });
  Desktop().RunModalLoop();
  EXPECT_FALSE(fell_back);
}

TEST_F(DesktopTest, ALatePassMakesUpItsTicksOnce) {
  int ticks = 0;
  Timer timer;
  Desktop().RunModalPass();
  timer.Start(1, [&] {
    ++ticks;
    Desktop().RunModalPass();
  });
  // The timer is now overdue many times over, which gives the nested pass something to catch up
  // on.
  host::Advance(1s);
  Desktop().RunModalPass();
  // The nested pass takes the missed ticks, during which this timer is still in its callback.
  EXPECT_EQ(ticks, 1);
}

TEST_F(DesktopTest, HandlersMayDestroyTheirPageAndTheViewAboutToBeFocused) {
  CView& page = PageLayer().CreateChild();
  Probe& first = Create<Probe>(page);
  CView& doomed = Create<Probe>(page).GetView();
  Probe& last = Create<Probe>(page);
  CFocusChain& chain = Desktop().GetFocusChain();
  chain.FocusFirstItem();
  // Moving the focus blurs the old item first, and here that removes the very view about to
  // receive it. The chain must notice and end with no current item.
  first.WhenBlurred = [&] { page.RemoveChild(doomed); };
  chain.SetFocus(&doomed);
  EXPECT_EQ(chain.FindItem(FocusDirection::Current), nullptr);

  chain.SetFocus(&last.GetView());
  // The removed view has also left the chain, so the neighbour before the last probe is now the
  // first.
  EXPECT_EQ(chain.FindItem(FocusDirection::Previous), &first.GetView());
  // The handler removes the page that holds its own probe; afterwards the chain is empty.
  last.WhenKey = [&] { PageLayer().RemoveChild(page); };
  PressKey(u'x');
  EXPECT_EQ(chain.FindItem(FocusDirection::First), nullptr);
}

TEST_F(DesktopTest, UpdatesComeOnceAPassAndAnAnimationEndsOnce) {
  CView& moved = PageLayer().CreateChild();
  CView& follower = PageLayer().CreateChild();
  int moves = 0;
  int follows = 0;
  moved.AddListener(kXChanged, [&] {
    ++moves;
    follower.SetX(moved.GetX());
  });
  follower.AddListener(kXChanged, [&] { ++follows; });
  // Two changes before a pass make one notification. The follower, moved by that listener, is
  // still notified in the same pass.
  moved.SetX(1);
  moved.SetX(2);
  Desktop().RunModalPass();
  EXPECT_EQ(std::pair(moves, follows), std::pair(1, 1));

  std::vector<double> steps;
  int ends = 0;
  CAnimation animation(200, EaseLinear, [&](double progress) { steps.push_back(progress); }, [&] { ++ends; });
  animation.Start();
  // Eight steps of 40 ms make 320 ms, well past the 200 of the animation, so a second report of
  // 1.0 or a second end would show.
  for (int pass = 0; pass < 8; ++pass) {
    host::Advance(40ms);
    Desktop().RunModalPass();
  }
  ASSERT_GE(steps.size(), 3u);
  EXPECT_TRUE(std::ranges::is_sorted(steps));
  EXPECT_EQ(std::ranges::count(steps, 1.0), 1);
  EXPECT_EQ(steps.back(), 1.0);
  EXPECT_EQ(ends, 1);
}

TEST_F(DesktopTest, AnIdleLoopRestsAndAnAnimationKeepsItsPace) {
  // The counter runs on from earlier work, so the difference is what counts.
  const size_t reads = host::KeyReads();
  Timer second;
  second.Start(10, [&] { Desktop().QuitModalLoop(); });
  Desktop().RunModalLoop();
  // A loop that spins reads the keyboard every few milliseconds; this one wakes for the ticks and to look at
  // the pointer.
  EXPECT_LT(host::KeyReads() - reads, 100u);

  int steps = 0;
  CAnimation animation(200, EaseLinear, [&](double) { ++steps; }, [&] { Desktop().QuitModalLoop(); });
  const auto start = host::Now();
  animation.Start();
  Desktop().RunModalLoop();
  EXPECT_GE(host::Now() - start, 200ms);
  EXPECT_LE(host::Now() - start, 200ms + 2 * CAnimationManager::kFrameMs * 1ms);
  // Bounded on both sides: too few steps would mean skipped frames, too many a loop that does not
  // wait for the next frame.
  EXPECT_GE(steps, 8);
  EXPECT_LE(steps, 14);
}

// Pixel 110 lies in one white box, pixel 150 in the overlap of both. Blended as a group at alpha
// 128 over black, both give 0x80; blending the boxes one by one would make the overlap about 0xC0.
TEST_F(DesktopTest, AGroupIsBlendedOnceAndFrostDoesNotDeepen) {
  CView& group = AddBox(PageLayer(), {100, 100, 100, 100}, 0);
  AddBox(group, {0, 0, 60, 60}, 0xFFFFFFFF);
  AddBox(group, {40, 40, 60, 60}, 0xFFFFFFFF);
  group.SetGroupComposite(true);
  group.SetAlpha(128);
  Settle();
  EXPECT_EQ(host::ScreenPixel(110, 110), 0xFF808080);
  EXPECT_EQ(host::ScreenPixel(150, 150), 0xFF808080);

  AddBox(PageLayer(), {300, 300, 10, 10}, 0).SetFrosted(true);
  Settle();
  // This pixel is 5 to the left of the group, so light there comes from the blur. The pointer move
  // causes another pass, which must not blur the blurred picture again.
  const uint32_t blurred_edge = host::ScreenPixel(95, 110);
  EXPECT_NE(blurred_edge, 0xFF000000);
  MovePointer({700, 700});
  EXPECT_EQ(host::ScreenPixel(95, 110), blurred_edge);
}

TEST_F(DesktopTest, AFlingStopsAtALimitOfMinusOne) {
  CView& content = AddBox(PageLayer(), {0, 0, 100, 700}, 0xFFFFFFFF);
  CKineticScroller scroller(content, DragAxes::Vertical);
  // The limit of -1 stops the content there. The second round starts from that -1, and the drag
  // alone brings it to -301, so anything lower proves that the fling went on after the release.
  for (const int32_t limit : {-1, -5000}) {
    scroller.SetLimits({}, {limit, 0});
    MovePointer({50, 600});
    HoldButton(PointerButton::Left);
    scroller.OnDragBegin();
    for (int32_t y = 550; y >= 300; y -= 50) MovePointer({50, y});
    scroller.OnDragEnd();
    HoldButton(PointerButton::None);
    host::Advance(60s);
    Settle();
    EXPECT_TRUE(limit == -1 ? content.GetY() == -1 : content.GetY() < -301) << content.GetY();
  }
}

TEST_F(DesktopTest, LinesBreakAtWordsAndInsideOnlyAnOverlongOne) {
  const gfx::Typeface& face = FindTypeface();
  // The width allowed is that of the sample text in room, which keeps the cases independent of the
  // font's measurements.
  const auto first_line = [&](std::u16string_view text, std::u16string_view room) {
    return text.substr(0, CountLineCharsWordWrap(text, face, 18, face.MeasureText(room, 18)));
  };
  // Spaces after the last word stay on its line even where they exceed the width, so the next line
  // starts with a word.
  EXPECT_EQ(first_line(u"one two  three", u"one two"), u"one two  ");
  EXPECT_EQ(first_line(u"one twofold", u"one two"), u"one ");
  EXPECT_EQ(first_line(u"one\ntwo", u"one two"), u"one\n");
  EXPECT_EQ(first_line(u"overlong", u"over"), u"over");
  // Even with no room a line takes one character; a count of 0 would keep a caller that advances
  // by it from ever finishing.
  EXPECT_EQ(first_line(u"W", u""), u"W");
  EXPECT_EQ(first_line(u"  overlong", u"  over"), u"  over");
  // A name too long for a line breaks after an underscore, not inside one of its parts.
  EXPECT_EQ(first_line(u"TPM_RH_OWNER", u"TPM_RH_OW"), u"TPM_RH_");
  // A break between words goes before one at an underscore.
  EXPECT_EQ(first_line(u"Clear TPM_RH_OWNER", u"Clear TPM_RH_OW"), u"Clear ");

  CTextView& text = Create<CTextView>(PageLayer());
  text.GetView().SetWidth(200);
  text.GetView().SetAutoHeight(true);
  text.SetText(u"a\nb\n\\x1b[;44;mc");
  // Two line breaks give three lines of 22, plus 4; the escape text before the c adds no line.
  EXPECT_EQ(text.GetView().GetHeight(), 3 * 22 + 4);
}

}  // namespace
