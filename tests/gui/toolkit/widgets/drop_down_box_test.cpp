/*
 * Drives drop-down boxes and a bare list with keys and clicks, and checks which indexes reach the
 * owner, where the list opens and what the label shows. While a list is open gGuiSettled is false,
 * and closing or destroying the box must set it again. The boxes stand in rows of one vertical
 * list, so focus order can be tested as well.
 */
#include "gui/toolkit/widgets/drop_down_box.h"

#include "gui/toolkit/containers/panel_container.h"
#include "gui/toolkit/containers/vertical_list_container.h"
#include "gui/toolkit/widgets/front_end.h"
#include "platform/support/scope.h"
#include "tests/gui/toolkit/widget_fixture.h"

namespace {

ITEM_OPTION_LIST Numbered(int count) {
  ITEM_OPTION_LIST list;
  for (int option = 0; option < count; ++option)
    list.Options.push_back(u"Option " + IntToDecimalText(option));
  return list;
}

class DropDown : public WidgetFixture {
 protected:
  // Every box gets a row panel of its own, and index is the option that it starts with.
  CDropDownBox& AddRow(ITEM_OPTION_LIST options, uint64_t index = 0) {
    auto& row =
        Add<CPanelContainer>(form_, {kRowStyle, ATTR_WIDTH(580), ATTR_MARGIN_LEFT(300), ATTR_MARGIN_TOP(4)});
    return Add<CDropDownBox>(row, {kDropDownStyle, ATTR_FOCUSABLE(true)}, VALUE_OPTION,
                             ItemValue::FromNumber(index), std::move(options));
  }

  static gfx::Color TextColor(const CDropDownBox& box) {
    return box.GetLabel().GetView().GetForegroundColor();
  }

  CVerticalListContainer& form_ = Add<CVerticalListContainer>(page_, {Bounds(50, 50, 600, 400)});
};

TEST_F(DropDown, TheKeyboardChoosesAmongTwelveOptions) {
  CDropDownBox& box = AddRow(Numbered(12), 1);
  Focus(box);
  // Enter opens the list, Down moves the highlight to 2 and Escape closes it. Moving the highlight
  // alone must report nothing.
  PressKeys({host::kEnter, SCAN_DOWN, SCAN_ESC});
  EXPECT_THAT(TakeNumbers(), IsEmpty());
  EXPECT_TRUE(gGuiSettled);

  PressKey(host::kEnter);
  // The highlight is back on the box's value, not on the 2 where Escape left it.
  EXPECT_EQ(box.GetList().GetHighlightedIndex(), 1u);
  // Ten of the twelve rows are shown at 26 pixels each, with 8 more for the frame: 268.
  EXPECT_EQ(box.GetList().GetView().GetHeight(), 10 * 26 + 8);
  EXPECT_FALSE(gGuiSettled);
  PressKey(SCAN_END);
  Wait(200ms);
  host::SaveScreenshot("drop_down_open");
  const gfx::Rect list = box.GetList().GetView().GetBounds();
  // End has scrolled the last option into view, so a click 10 pixels above the bottom lands on
  // option 11.
  Click({list.X + 30, list.Bottom() - 10});
  // The list opens at 11, where Page Down has nowhere to go. Up then gives 10, which Enter
  // reports.
  PressKeys({host::kEnter, SCAN_PAGE_DOWN, SCAN_UP, host::kEnter});
  EXPECT_THAT(TakeNumbers(), ElementsAre(11, 10));
  EXPECT_FALSE(box.IsOpen());
}

TEST_F(DropDown, PlusAndMinusWrapWithoutOpening) {
  CDropDownBox& box = AddRow(Numbered(3), 2);
  Focus(box);
  // From 2, the last of three options, plus wraps to 0 and minus wraps back to 2. Both are
  // reported at once.
  Type(u"+-");
  EXPECT_THAT(TakeNumbers(), ElementsAre(0, 2));
  EXPECT_FALSE(box.IsOpen());
  PressKeys({host::kEnter, SCAN_HOME, host::kEnter});
  EXPECT_THAT(TakeNumbers(), ElementsAre(0));
}

TEST_F(DropDown, OpensUpwardsAtTheBottomAndLeavesTheRowsInOrder) {
  std::vector<CDropDownBox*> boxes;
  for (int row = 0; row < 10; ++row) boxes.push_back(&AddRow(Numbered(4)));
  CDropDownBox& low = *boxes[8];
  Click(Middle(low));
  // The list ends at or above the top of its box, so it opened upwards.
  EXPECT_LE(low.GetList().GetView().GetBounds().Bottom(), low.GetView().GetAbsoluteY());
  Click({900, 700});
  EXPECT_FALSE(low.IsOpen());
  // Down must go from row 8 to row 9, which shows that opening and closing the list did not
  // disturb the order of the rows.
  PressKey(SCAN_DOWN);
  EXPECT_TRUE(boxes[9]->HasFocus());
  EXPECT_THAT(TakeNumbers(), IsEmpty());
}

TEST_F(DropDown, TagsLastOnlyAsLongAsTheirValue) {
  // The tag is cut from the label, and its first colour becomes the text's.
  CDropDownBox& box = AddRow({{u"[:C 03 FFFF0000 FF000000]Red", u"Plain", u"Third"}});
  EXPECT_EQ(box.GetLabel().GetText(), u"Red");
  EXPECT_EQ(TextColor(box), 0xFFFF0000);

  // With this tag the third option's text is shown although the value is 0, which is "Off", and
  // the field's own colour disappears from the box.
  box.SetItemData(ITEM_OPTION_LIST{{u"Off", u"On", u"[:S 04 R    ]Busy"}});
  box.SetValue(ItemValue::FromNumber(0));
  Settle();
  EXPECT_EQ(box.GetLabel().GetText(), u"Busy");
  EXPECT_EQ(TextColor(box), palette::kWarning);
  EXPECT_EQ(CountPixels(box.GetView().GetBounds(), palette::kField), 0u);

  box.SetItemData(ITEM_OPTION_LIST{{u"Off", u"On", u"[:N 04 R    ]Busy"}});
  box.SetValue(ItemValue::FromNumber(1));
  // No option has this index, so the label must stay at "On". The tagged third option is not
  // offered as a row either, which leaves two.
  box.SetValue(ItemValue::FromNumber(uint64_t(-1)));
  Settle();
  EXPECT_EQ(box.GetLabel().GetText(), u"On");
  EXPECT_EQ(TextColor(box), palette::kText);
  EXPECT_GT(CountPixels(box.GetView().GetBounds(), palette::kField), 0u);
  EXPECT_EQ(box.GetList().GetRowCount(), 2u);
}

TEST_F(DropDown, DestructionWhileOpenSettlesTheGui) {
  Click(Middle(AddRow(Numbered(3))));
  ASSERT_FALSE(gGuiSettled);
  // The box goes away with its form while its list is still open, so no key or click is left to
  // close it.
  page_.GetView().RemoveChild(form_.GetView());
  EXPECT_TRUE(gGuiSettled);
}

TEST_F(DropDown, AListFollowsItsOptionsAndAnswersAModalDialog) {
  auto& list = Add<CListBox>(page_, {kListBoxStyle, At(700, 50), ATTR_WIDTH(200), ATTR_FOCUSABLE(true)},
                             VALUE_OPTION, ItemValue::FromNumber(299), Numbered(300));
  Focus(list);
  PressKey(host::kEnter);
  // The highlight at 299 no longer exists among two options and moves to the last one, 1.
  list.SetItemData(Numbered(2));
  PressKey(host::kEnter);
  EXPECT_THAT(TakeNumbers(), ElementsAre(299, 1));
  EXPECT_EQ(list.GetView().GetHeight(), 2 * 26 + 8);

  // Restores the flag when the test ends, even if a check fails.
  const ScopedValue modal(gModalDialogOpen, true);
  // The key has to be waiting before the loop starts, since the loop returns only once it is
  // answered.
  host::ScriptKeys({host::kEnter});
  Desktop().RunModalLoop();
  // In a modal dialog the choice is left in these two globals and the list's callback hears
  // nothing.
  EXPECT_TRUE(gListPopupChosen);
  EXPECT_EQ(gListPopupSelection, 1);
  EXPECT_THAT(TakeNumbers(), IsEmpty());
}

}  // namespace
