/*
 * Drives containers with keys, pointer moves and waits, then compares the focus, bounds, pixels
 * and reported events with numbers that follow from the sizes given. AddButtons fills a container
 * and appends to buttons_; Walk turns the focus after a key into an index there. Expected walks
 * are therefore lists of creation indices, whatever order the screen shows. What the controls
 * report is collected with Take and TakeCodes, so a test interested in later reports empties the
 * collection first.
 */
#include "gui/toolkit/containers/flow_container.h"
#include "gui/toolkit/containers/horizontal_list_container.h"
#include "gui/toolkit/containers/host_window.h"
#include "gui/toolkit/containers/panel_container.h"
#include "gui/toolkit/containers/scroll_panel_container.h"
#include "gui/toolkit/containers/slide_out_container.h"
#include "gui/toolkit/containers/tree_node_container.h"
#include "gui/toolkit/widgets/button.h"
#include "gui/toolkit/widgets/date_time_field.h"
#include "gui/toolkit/widgets/front_end.h"
#include "tests/gui/toolkit/widget_fixture.h"

namespace {

const host::Key kShiftTab{u'\t', EFI_LEFT_SHIFT_PRESSED};

class Containers : public WidgetFixture {
 protected:
  // Indices run on from one call to the next, also across parents, while the captions start again
  // at 0 in each call. Nothing takes an entry out when a test removes a button's view, so the
  // other indices keep their meaning.
  void AddButtons(CControl& parent, int count, int32_t width, int32_t height) {
    for (int button = 0; button < count; ++button) {
      buttons_.push_back(
          &AddText<CButton>(parent, {kButtonStyle, Sized(width, height)}, IntToDecimalText(button)));
    }
  }

  // Which button has the focus after each key.
  std::vector<ptrdiff_t> Walk(std::initializer_list<host::Key> keys) {
    std::vector<ptrdiff_t> visited;
    for (const host::Key& key : keys) {
      PressKey(key);
      Wait(150ms);
      // With no button focused, find_if gives the end, and the number recorded is buttons_.size(),
      // which is no valid index.
      visited.push_back(std::ranges::find_if(buttons_, &CControl::HasFocus) - buttons_.begin());
    }
    return visited;
  }

  std::vector<CControl*> buttons_;
};

// Twenty rows of 50 make 1000 pixels of content in a view of 400, so the thumb is 400 * 400 / 1000
// = 160 tall. At the end the content stands at -600 and the thumb at 600 * 400 / 1000 = 240.
TEST_F(Containers, AVerticalListKeepsTheFocusInSight) {
  auto& list = Add<CVerticalListContainer>(page_, {Bounds(0, 0, 300, 400)});
  AddButtons(list, 20, 200, 50);
  Focus(*buttons_[0]);
  EXPECT_EQ(CountPixels({280, 0, 20, 160}, palette::kWhite), 3u * 160);
  EXPECT_THAT(Walk({SCAN_UP, SCAN_END}), ElementsAre(0, 19));
  EXPECT_EQ(list.GetScrollBar().GetThumb(), (gfx::Rect{290, 240, 3, 160}));
  // The numbers fit a page key that scrolls by the 400 of the view and focuses the first row in
  // sight: -600 to -200 shows row 4 first. Up to row 3 scrolls to -150, then a page down to -550
  // gives row 11, and the next stops at -600, on row 12.
  EXPECT_THAT(Walk({SCAN_PAGE_UP, SCAN_UP, SCAN_PAGE_DOWN, SCAN_PAGE_DOWN}), ElementsAre(4, 3, 11, 12));

  // The thumb goes up by 100, which is 100 * 1000 / 400 = 250 of content: from -600 to -350.
  Drag({291, 300}, {291, 200});
  EXPECT_EQ(list.GetContentView().GetY(), -350) << "the thumb moves the content against the pointer";
  // The two rows left need 100 pixels and fit the view, so the old scroll offset must not survive.
  for (size_t button = 2; button < buttons_.size(); ++button)
    buttons_[button]->SetState(ControlState::Hidden);
  Settle();
  EXPECT_EQ(list.GetContentView().GetY(), 0);
}

// The buttons take 350 of the 400 pixels, so the closed row still fits. Opening the picker makes
// the field taller than the room left, and the list has to scroll until the field's lower edge
// meets its own. After Escape everything fits again and the offset returns to 0.
TEST_F(Containers, APickerOpenedAtTheBottomOfAListComesIntoSight) {
  auto& list = Add<CVerticalListContainer>(page_, {Bounds(0, 0, 300, 400)});
  AddButtons(list, 7, 200, 50);
  auto& row = Add<CPanelContainer>(list, {kRowStyle, ATTR_WIDTH(280)});
  auto& field = Add<CDateField>(row, {kDateTimeFieldStyle, ATTR_FOCUSABLE(true)}, VALUE_DATE,
                                ItemValue::FromTime({2024, 1, 31}));
  Focus(field);
  PressKey(host::kEnter);
  EXPECT_LT(list.GetContentView().GetY(), 0);
  EXPECT_EQ(field.GetView().GetBounds().Bottom(), 400);
  PressKey(SCAN_ESC);
  EXPECT_EQ(list.GetContentView().GetY(), 0);
}

// The scroll range is 401 - 400 = 1 pixel, the smallest there is. A drag of 200 pixels must still
// end at -1, also after any motion that follows the release has had two seconds to die down.
TEST_F(Containers, ContentOnePixelTooTallCannotBeDraggedAway) {
  auto& list = Add<CVerticalListContainer>(page_, {Bounds(0, 0, 300, 400)});
  AddButtons(list, 1, 200, 401);
  Drag({250, 300}, {250, 100});
  Wait(2s);
  EXPECT_EQ(list.GetContentView().GetY(), -1);
}

TEST_F(Containers, NavigationModesDecideWhereTheArrowsLead) {
  using enum NavigationMode;
  // Buttons 0 and 4 lie before and after a nested page that holds 1 to 3; the keys start at its ends.
  // Shift+Tab starts at the first of them.
  const struct {
    NavigationMode Mode;
    // Buttons reached, one for each key in the order of the name. An entry equal to the starting
    // button means that the key does not move the focus: in Columns, Up stays on 1 while Left
    // leaves the page for 0.
    std::vector<ptrdiff_t> LeftUpRightDownTabShiftTab;
  } cases[] = {
      {Wrap, {3, 3, 1, 1, 3, 1}},        {WrapAtTopLevel, {0, 0, 4, 4, 3, 1}},
      {Columns, {0, 1, 4, 3, 1, 3}},     {RowLeftByDown, {3, 1, 1, 4, 3, 1}},
      {RowLeftByUp, {3, 0, 1, 3, 3, 1}}, {RowLeftByBoth, {3, 0, 1, 4, 3, 1}},
      {ClosedRow, {1, 1, 3, 3, 3, 1}},   {WrapWithTab, {3, 3, 1, 1, 1, 3}},
  };
  // The nested page has to be added between the two outer buttons, because its place among them
  // decides what lies before and after it.
  AddButtons(page_, 1, 50, 30);
  auto& nested = Add<CPageContainer>(page_, {Sized(100, 100)});
  AddButtons(nested, 3, 50, 30);
  AddButtons(page_, 1, 50, 30);
  for (const auto& test : cases) {
    nested.ApplyAttributes({ATTR_NAVIGATION_MODE(test.Mode)});
    std::vector<ptrdiff_t> reached;
    for (const host::Key key :
         std::initializer_list<host::Key>{SCAN_LEFT, SCAN_UP, SCAN_RIGHT, SCAN_DOWN, u'\t', kShiftTab}) {
      // The count of results so far tells which key is next: Left and Up (0, 1) and Shift+Tab (5)
      // start on button 1, the others on 3. Focusing anew keeps one key's result from shifting the
      // next.
      Focus(*buttons_[reached.size() < 2 || reached.size() == 5 ? 1 : 3]);
      reached.push_back(Walk({key})[0]);
    }
    EXPECT_EQ(reached, test.LeftUpRightDownTabShiftTab) << static_cast<int>(test.Mode);
  }
}

TEST_F(Containers, ADialogCyclesPastDisabledItemsAndReportsKeysAndTicks) {
  auto& dialog = Add<CSlidingPageContainer>(page_, {Sized(500, 500), ATTR_TIMER_PERIOD(100)});
  // The period is set a second time on purpose of the count below: one tick in ten seconds shows
  // that this does not leave two timers running.
  dialog.ApplyAttributes({ATTR_TIMER_PERIOD(100)});
  AddButtons(dialog, 3, 50, 30);
  buttons_[2]->SetState(ControlState::Disabled);
  Focus(*buttons_[0]);
  // With button 2 disabled the ring is just 0 and 1, so each key, forward or back, swaps between
  // them.
  EXPECT_THAT(Walk({SCAN_LEFT, u'\t', SCAN_DOWN, kShiftTab, kShiftTab}), ElementsAre(1, 0, 1, 0, 1));
  // Drops what the walk reported, so that the list below holds the answers to Escape and to the
  // wait alone.
  TakeCodes();
  PressKey(SCAN_ESC);
  Wait(10s);
  EXPECT_THAT(TakeCodes(), ElementsAre(CONTROL_EVENT_CLOSE, CONTROL_EVENT_TICK));
}

TEST_F(Containers, LeftAndRightInAFormSwitchTabs) {
  auto& frame = Add<CVemoSetupPageContainer>(page_, {Sized(800, 600)});
  auto& tabs = Add<CHorizontalListContainer>(frame, {Sized(250, 30), ATTR_ACTIVATE_ON_MOVE(true)});
  AddButtons(tabs, 3, 100, 30);
  auto& form = Add<CPageContainer>(frame, {Bounds(0, 40, 800, 500)});
  auto& row = Add<CPanelContainer>(form, {kRowStyle, ATTR_WIDTH(700), ATTR_MARGIN_TOP(5)});
  AddButtons(row, 1, 100, 30);
  // The 30 of the button plus the top margin of 5, which counts below the row as well.
  EXPECT_EQ(row.GetView().GetHeight(), 40);
  // Tab 0 is focused first to make it the current tab; Left pressed in the form then steps back
  // from it and wraps to tab 2.
  Focus(*buttons_[0]);
  Focus(*buttons_[3]);
  EXPECT_EQ(Take<FocusedItem>().at(0).Context, buttons_[3]->GetCallbackContext());

  EXPECT_THAT(Walk({SCAN_LEFT}), ElementsAre(2));
  EXPECT_THAT(TakeCodes(), testing::Contains(CONTROL_EVENT_ACTIVATE));
  // Three tabs of 100 in a width of 250: the last one is fully in sight at 250 - 300 = -50.
  EXPECT_EQ(tabs.GetContentView().GetX(), -50);
}

// The second button starts at 5 + 100 + 10 = 115. A third would end at 325, past the width of 230,
// so it wraps to y = 2 + 30 + 4 = 36. The height is 36 + 30 + 2 = 68, and 2 + 30 + 2 = 34 once two
// buttons are left and share a row.
TEST_F(Containers, APanelFlowsItsChildrenIntoRows) {
  auto& panel = Add<CPanelContainer>(page_, {kRowStyle, ATTR_WIDTH(230), ATTR_MARGIN_LEFT(5),
                                             ATTR_MARGIN_TOP(2), ATTR_GAP_X(10), ATTR_GAP_Y(4)});
  AddButtons(panel, 3, 100, 30);
  EXPECT_EQ(buttons_[1]->GetView().GetBounds(), (gfx::Rect{115, 2, 100, 30}));
  EXPECT_EQ(buttons_[2]->GetView().GetBounds(), (gfx::Rect{5, 36, 100, 30}));
  EXPECT_EQ(panel.GetView().GetHeight(), 68);
  panel.GetContentView().RemoveChild(buttons_[0]->GetView());
  EXPECT_EQ(panel.GetView().GetHeight(), 34);
}

TEST_F(Containers, APanelThatCyclesOnTabCyclesBackOnShiftTab) {
  auto& panel =
      Add<CPanelContainer>(page_, {kRowStyle, ATTR_WIDTH(400), ATTR_PLACEMENT_MODE(PlacementMode::TabCycle)});
  AddButtons(panel, 3, 100, 30);
  Focus(*buttons_[0]);
  EXPECT_THAT(Walk({u'\t', kShiftTab, kShiftTab, u'\t'}), ElementsAre(1, 0, 2, 0));
}

TEST_F(Containers, OnePageFadesWhileTheNextSlidesHome) {
  auto& old_page = Add<CPageContainer>(page_, {Bounds(20, 0, 400, 300)});
  auto& new_page = Add<CPageContainer>(page_, {Bounds(20, 0, 400, 300)});
  // Must come before the start: the same StartSlideIn then fades this page out instead of bringing
  // it in.
  old_page.SetFadeOut();
  old_page.StartSlideIn();
  new_page.StartSlideIn();
  Wait(300ms);
  EXPECT_THAT(old_page.GetView().GetAlpha(), testing::AllOf(testing::Gt(0), testing::Lt(200)));
  EXPECT_THAT(new_page.GetView().GetX(), testing::AllOf(testing::Gt(20), testing::Lt(400)));
  EXPECT_FALSE(gGuiSettled);
  Wait(100ms);
  EXPECT_FALSE(old_page.GetView().IsVisible());
  EXPECT_EQ(new_page.GetView().GetX(), 20);

  // Removing a page in the middle of its slide must also end the wait for it, or gGuiSettled would
  // stay false with nothing left to finish the slide.
  new_page.StartSlideIn();
  page_.GetView().RemoveChild(new_page.GetView());
  EXPECT_TRUE(gGuiSettled);
}

// Rows of 35 with a gap of 5 lie 40 apart, so y = 57 is the middle of the second row, and the
// dragged row takes index 1. A drop at 700, below the panel, means the last place. The closing
// walk shows that the keys follow the new order too: Down from 11 gives 1, End gives 0.
TEST_F(Containers, TwelveRowsAreReportedInTheOrderShown) {
  auto& panel = Add<CScrollPanelContainer>(page_, {Bounds(0, 0, 300, 500), ATTR_LIST_GAP(5)});
  AddButtons(panel, 12, 280, 35);
  const uint16_t ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  panel.SetValue(ItemValue::FromIds(ids));
  Drag(Middle(*buttons_[11]), {200, 57});
  EXPECT_THAT(Take<ItemValue>().at(0).Ids(), ElementsAre(0, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  EXPECT_EQ(buttons_[11]->GetView().GetBounds(), (gfx::Rect{0, 40, 280, 35}));
  Drag(Middle(*buttons_[0]), {100, 700});
  EXPECT_THAT(Take<ItemValue>().at(0).Ids(), ElementsAre(11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0));
  Focus(*buttons_[11]);
  EXPECT_THAT(Walk({SCAN_DOWN, SCAN_END}), ElementsAre(1, 0));
}

// Id 9 has no row. Dragging id 4 to the top shows 4, 7, 0, and these fill the places around the 9,
// which stays second: 4, 9, 7, 0.
TEST_F(Containers, IdsWithoutARowKeepTheirPlaces) {
  const uint16_t order[] = {7, 9, 0, 4};
  auto& panel =
      Add<CScrollPanelContainer>(page_, {Sized(300, 300)}, VALUE_ID_LIST, ItemValue::FromIds(order));
  AddButtons(panel, 3, 280, 40);
  panel.SetChildId(buttons_[0]->GetView(), 7);
  panel.SetChildId(buttons_[1]->GetView(), 0);
  panel.SetChildId(buttons_[2]->GetView(), 4);
  Drag(Middle(*buttons_[2]), {140, 5});
  EXPECT_THAT(Take<ItemValue>().at(0).Ids(), ElementsAre(4, 9, 7, 0));

  MovePointer(Middle(*buttons_[0]));
  HoldButton(PointerButton::Left);
  // The row vanishes while the pointer holds it. The moves and the release that follow must cope
  // with that, and the remaining rows close up, which puts button 1 second, at 40.
  panel.GetContentView().RemoveChild(buttons_[0]->GetView());
  MovePointer({140, 200});
  HoldButton(PointerButton::None);
  EXPECT_EQ(buttons_[1]->GetView().GetY(), 40);
}

// The buttons start at 0, 110 and 220. A drop at x = 170 falls on the second slot, so the order
// becomes 1, 0, 2. Right follows it and stops at the end.
TEST_F(Containers, AFlowReordersItsFocusChainAfterADrop) {
  auto& flow = Add<CFlowContainer>(page_, {Sized(400, 100), ATTR_GAP_X(10)});
  AddButtons(flow, 3, 100, 40);
  Drag(Middle(*buttons_[0]), {170, 30});
  EXPECT_EQ(buttons_[0]->GetView().GetBounds(), (gfx::Rect{110, 0, 100, 40}));
  Focus(*buttons_[1]);
  EXPECT_THAT(Walk({SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT}), ElementsAre(0, 2, 2));
}

TEST_F(Containers, ATreeIsWalkedThroughWhatIsExpanded) {
  auto& list = Add<CVerticalListContainer>(page_, {Bounds(0, 0, 300, 92)});
  const auto add = [&](CControl& parent, bool branch) -> CControl& {
    const Style node = {ATTR_FOCUSABLE(true), ATTR_EXPANDABLE(branch)};
    buttons_.push_back(&AddText<CTreeNodeContainer>(parent, {branch ? kTreeNodeStyle : kTreeLeafStyle, node},
                                                    branch ? u"Advanced" : u"A setting"));
    return *buttons_.back();
  };
  CControl& branch = add(list, true);
  add(branch, false);
  add(branch, false).SetState(ControlState::Disabled);
  // The inner call runs first, so the nested branch has index 3 and its leaf 4; the second
  // top-level branch gets 5.
  add(add(branch, true), false);
  add(list, true);
  Focus(branch);
  // Closed, branch 0 leads straight to 5. Right opens it and keeps the focus there; Down then
  // skips the disabled leaf 2 and reaches 3. Once 3 is open too, Up from 5 finds its leaf, 4.
  EXPECT_THAT(
      Walk({SCAN_DOWN, SCAN_UP, SCAN_RIGHT, SCAN_DOWN, SCAN_DOWN, SCAN_RIGHT, SCAN_PAGE_DOWN, SCAN_UP}),
      ElementsAre(5, 0, 0, 1, 3, 3, 5, 4));
  EXPECT_EQ(list.GetContentView().GetY(), -23);

  Click({272, 12});
  host::SaveScreenshot("tree");
  EXPECT_THAT(Take<RowAction>(), ElementsAre(RowAction::Indicator));
  // Collapsing hides the nested rows, so the focus has to end on the branch that contains them.
  // Two rows of 23 remain.
  list.GetView().BroadcastEvent(GUI_EVENT_TREE_COLLAPSE);
  EXPECT_TRUE(branch.HasFocus());
  EXPECT_EQ(list.GetContentView().GetHeight(), 46);
}

// The corner that opens the drawer is 20 pixels wide on a screen of 1024: 1003 is just outside it,
// 1004 inside. To close, the pointer first enters the drawer and then leaves past its left edge at
// 824.
TEST_F(Containers, ASlideOutOpensFromItsCornerAndClosesToTheLeft) {
  auto& drawer = Add<CSlideOutContainer>(page_, {Bounds(824, 0, 200, 300)});
  MovePointer({1003, 20});
  EXPECT_FALSE(drawer.IsOpen());
  MovePointer({1004, 20});
  Wait(700ms);
  EXPECT_TRUE(drawer.GetContentView().IsVisible());
  MovePointer({900, 100});
  MovePointer({800, 100});
  Wait(700ms);
  EXPECT_FALSE(drawer.GetView().IsVisible());
}

TEST_F(Containers, TheHostWindowFollowsItsClientAndStaysOnTheScreen) {
  // Static because the lambdas below become plain function pointers and cannot capture; it stands
  // for the position that the client remembers.
  static gfx::Point place{100, 200};
  ON_SCREEN_KEYBOARD_PROTOCOL client{};
  client.GetSize = [](auto*, uint32_t* width, uint32_t* height) {
    return *width = 300, *height = 100, EFI_SUCCESS;
  };
  // Mind the order here and in SetPosition: top comes before left, while GetSize has width before
  // height.
  client.GetPosition = [](auto*, uint32_t, uint32_t* top, uint32_t* left) {
    return *top = place.Y, *left = place.X, EFI_SUCCESS;
  };
  client.SetPosition = [](auto*, uint32_t, uint32_t top, uint32_t left) {
    place = {static_cast<int32_t>(left), static_cast<int32_t>(top)};
    return EFI_SUCCESS;
  };
  client.GetFrame = [](auto*, uint32_t** pixels) {
    // The client's pixels have a zero alpha byte, yet must show as opaque, hence 0xFF123456 on the
    // screen.
    return std::fill_n(*pixels, 300 * 100, 0x00123456), EFI_SUCCESS;
  };
  Create<CHostWindow>(PageLayer(), client).UpdateFromClient();
  // A drag that starts inside the client's picture must not move the window; the one from y = 190,
  // above the picture, does.
  Drag({200, 250}, {600, 600});
  EXPECT_EQ(host::ScreenPixel(100, 200), 0xFF123456);
  Drag({200, 190}, {1000, 190});
  // The drag asks for x = 100 + 800 = 900. The picture is 300 wide and 2 more pixels stay free at
  // its right, so it stops at 722.
  EXPECT_EQ(place, (gfx::Point{1024 - 302, 200}));
}

}  // namespace
