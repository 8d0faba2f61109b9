/*
 * Puts real widgets on the page of the fixture, drives them with simulated keys, clicks and
 * pointer moves, and checks what they report and what the screen shows. A test builds its widgets
 * with Add or AddText, acts on them, then reads the collected events with Take, TakeCodes or
 * TakeNumbers. Reading also empties the collection, so the place of such a call decides which
 * events the next one sees. Looks are checked by comparing or counting screen pixels, mostly after
 * a Wait that lets the display catch up.
 */
#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "generated/strings.h"
#include "gui/toolkit/core/root_controller.h"
#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/images/image_cache.h"
#include "gui/toolkit/widgets/animated_image.h"
#include "gui/toolkit/widgets/clock.h"
#include "gui/toolkit/widgets/date_time_field.h"
#include "gui/toolkit/widgets/drop_down_box.h"
#include "gui/toolkit/widgets/edit_box.h"
#include "gui/toolkit/widgets/fan_curve_editor.h"
#include "gui/toolkit/widgets/fan_curve_preview.h"
#include "gui/toolkit/widgets/image_box.h"
#include "gui/toolkit/widgets/image_transition.h"
#include "gui/toolkit/widgets/level_bar.h"
#include "gui/toolkit/widgets/separator.h"
#include "gui/toolkit/widgets/setting_item.h"
#include "gui/toolkit/widgets/slider.h"
#include "gui/toolkit/widgets/switch.h"
#include "platform/support/scope.h"
#include "platform/support/services.h"
#include "tests/gui/toolkit/widget_fixture.h"

namespace {

constexpr Style kFocusable = {ATTR_FOCUSABLE(true)};
// Positions in chart pixels, not degrees or percent. 495 pixels span 100 degrees, so 198 is 40
// degrees. Duty counts down from the top of the chart, so 246 is its lowest line and 0 its
// highest.
constexpr FAN_CURVE kCurve = {{0, 99, 198, 347, 495}, {246, 197, 160, 74, 0}};

class Widgets : public WidgetFixture {
 protected:
  static bool CursorShows(uint16_t id) {
    // Compares image addresses, so it relies on the image cache giving the same object for the
    // same id, and on the cursor being the last child of the screen view.
    return CRootController::GetInstance().GetScreenView().GetLastChild()->GetImage() ==
           LoadImageByGuidAndId(GUI_IMAGE_PACKAGE_GUID, id).get();
  }

  // One of each widget that can take the focus, from the top down.
  std::vector<CControl*> AddColumn(int32_t x) {
    const ItemValue time = ItemValue::FromTime({.Year = 2024, .Month = 1, .Day = 31, .Hour = 9});
    // Ten widgets, a number that ACallbackMayDestroyTheWholePage repeats in its loop. All stay
    // within 200 pixels of x, the pitch between columns. The switch is on for x of 10, 410 and 810
    // and off for 210 and 610.
    return {
        &AddText<CButton>(page_, {kButtonStyle, At(x, 10)}, u"Save & Exit"),
        &AddText<CButton>(page_,
                          {kFlatButtonStyle, Bounds(x, 50, 180, 26), ATTR_ICON_LAYOUT(IconLayout::Left),
                           ATTR_ICON_SIZE(18), ATTR_ICON(IMG_CLOCK_EDIT)},
                          u"Tool button"),
        &Add<CSwitch>(page_, {kSwitchStyle, kFocusable, At(x + 3, 85)}, VALUE_BOOLEAN,
                      ItemValue::FromNumber(x % 400 < 200)),
        &Add<CDropDownBox>(page_, {kDropDownStyle, kFocusable, At(x, 115)}, VALUE_OPTION,
                           ItemValue::FromNumber(0), ITEM_OPTION_LIST{{u"Enabled", u"Disabled"}}),
        &Add<CEditBox>(page_, {kEditBoxStyle, kFocusable, At(x, 150)}, VALUE_STRING,
                       ItemValue::FromText(u"Typing"), ITEM_TEXT_LIMITS{0, 20}),
        &Add<CImageButton>(page_, {kCheckBoxStyle, kFocusable, At(x + 3, 190)}),
        &AddText<CClickableLabel>(page_, {kLiveTextStyle, Bounds(x + 40, 187, 140, 24)}, u"Clickable label"),
        &Add<CDateField>(page_, {kDateTimeFieldStyle, kFocusable, At(x, 215)}, VALUE_DATE, time),
        &Add<CClock>(page_, {kClockStyle, At(x, 250)}),
        &AddText<CSettingItem>(page_, {kSettingItemStyle, At(x, 295), ATTR_WIDTH(190)}, u"Favourite"),
    };
  }

  CFanCurveEditor& AddEditor() {
    // With the chart offset of 10, the chart begins at (30, 490) on the screen. The drag test adds
    // these two numbers to every curve point.
    auto& editor =
        Add<CFanCurveEditor>(page_, {Bounds(20, 480, 515, 266), ATTR_CHART_X(10), ATTR_CHART_Y(10)});
    for (size_t point = 0; point < kFanCurvePoints; ++point)
      Add<CButton>(editor, {kCurvePointStyle, ATTR_FOCUSABLE(false)});
    editor.SetPoints(kCurve);
    editor.SetMode(FanProfile::Manual);
    // Taken last, so that IsChanged and RestoreSnapshot refer to kCurve in manual mode.
    editor.SaveSnapshot();
    return editor;
  }
};

// Five equal columns stand 200 pixels apart: normal, focused, hovered, both, and disabled. The
// first four are compared pixel by pixel; the disabled one and the widgets below are there for the
// screenshot.
TEST_F(Widgets, EveryLookDiffersFromTheNormalOne) {
  constexpr int32_t kPitch = 200;
  const std::vector<CControl*> normal = AddColumn(10);
  // The handlers are called directly, because real input could give the focus or the pointer to
  // only one widget at a time.
  for (CControl* widget : AddColumn(10 + kPitch)) widget->OnFocus();
  for (CControl* widget : AddColumn(10 + 2 * kPitch)) widget->OnPointerHover({});
  for (CControl* widget : AddColumn(10 + 3 * kPitch)) {
    widget->OnFocus();
    widget->OnPointerHover({});
  }
  for (CControl* widget : AddColumn(10 + 4 * kPitch)) widget->SetState(ControlState::Disabled);

  Add<CSlider>(page_, {kDialStyle, At(560, 340)}, VALUE_UINT16, ItemValue::FromNumber(300));
  Add<CLevelBar>(page_, {kLevelBarStyle, Bounds(10, 340, 300, 12)}, VALUE_INT64, ItemValue::FromNumber(40));
  Add<CSeparator>(page_, {kSeparatorStyle, At(10, 360), ATTR_WIDTH(300)});
  Add<CAnimatedImage>(page_, {Bounds(10, 380, 48, 48)});
  auto& history = Add<CFanCurvePreview>(page_, {Bounds(80, 380, 200, 80), ATTR_CHART_OPTIONS({false, 100})});
  // A rising line with small steps in it: the first sample is 30 and the last is 30 + 44 + 4 = 78,
  // within the chart's limit of 100.
  for (uint16_t sample = 0; sample < 180; ++sample) history.AppendSample(30 + sample / 4 + sample / 9 % 5);
  Add<CListBox>(page_, {kListBoxStyle, At(330, 340), ATTR_WIDTH(200)}, VALUE_OPTION, ItemValue::FromNumber(1),
                ITEM_OPTION_LIST{{u"English", u"Deutsch", u"[:C 03 FFFF0037 00000000]Red"}})
      .OnFocus();
  Add<CTimeField>(page_, {kDateTimeFieldStyle, At(790, 340)}, VALUE_TIME, ItemValue::FromTime({.Hour = 9}))
      .OnKey(ACTION_SELECT);
  AddEditor().SetPoints({{0, 99, 248, 347, 495}, {246, 197, 123, 40, 0}});
  Wait(100ms);
  host::SaveScreenshot("widgets");

  for (const CControl* widget : normal) {
    const gfx::Rect area = widget->GetView().GetBounds();
    for (const int32_t column : {1, 2, 3}) {
      int differences = 0;
      for (int32_t y = area.Y; y < area.Bottom(); ++y) {
        for (int32_t x = area.X; x < area.Right(); ++x) {
          // The same widget in another column lies at the same y and a whole number of pitches to
          // the right, so each pixel is compared with its counterpart.
          differences += host::ScreenPixel(x, y) != host::ScreenPixel(x + column * kPitch, y);
        }
      }
      EXPECT_GT(differences, 20) << "widget at y " << area.Y << ", column " << column;
    }
  }
}

// Each of the ten widgets in turn removes the whole column, itself included, from inside its own
// callback, once by keys alone and once with a click first. The widget's code must not touch its
// members after the callback returns.
TEST_F(Widgets, ACallbackMayDestroyTheWholePage) {
  for (const bool by_key : {true, false}) {
    for (size_t index = 0; index < 10; ++index) {
      std::vector<CControl*> column = AddColumn(10);
      Focus(*column[index]);
      column[index]->SetCallback([&](void*, CONTROL_EVENT&) {
        // The exchange empties the column before the first removal, so a callback that runs again
        // meanwhile finds nothing left to remove.
        for (CControl* widget : std::exchange(column, {})) page_.GetView().RemoveChild(widget->GetView());
      });
      const gfx::Rect bounds = column[index]->GetView().GetBounds();
      // Eight pixels in from the right and top edges, so the click lands inside the widget at its
      // right end.
      const gfx::Point right_end{bounds.Right() - 8, bounds.Y + 8};
      if (!by_key) Click(right_end);
      // Two Enters, because a date field opens its picker with the first and delivers its value
      // with the second. Keys that follow the removal reach a page without these widgets.
      PressKeys({host::kEnter, host::kEnter, SCAN_F4});
      Wait(200ms);
      // An empty column proves that the callback ran.
      ASSERT_THAT(column, IsEmpty()) << index;
      // Takes the pointer away from where the next column appears, so that its widgets do not
      // start out hovered.
      MovePointer({900, 700});
    }
  }
}

TEST_F(Widgets, AButtonReportsHoverFocusAndActivationInOrder) {
  auto& button = AddText<CButton>(page_, {kButtonStyle, At(10, 10), ATTR_HOVER_REPORT(true)}, u"Ok");
  auto& tab = AddText<CButton>(page_, {kButtonStyle, At(200, 10), ATTR_ACTIVATE_ON_FOCUS(true)}, u"Tab");
  Focus(button);
  Click(Middle(button));
  EXPECT_TRUE(CursorShows(IMG_CURSOR_HAND));
  // The button reports that the pointer left before it reports its activation, although the
  // pointer is still over it.
  EXPECT_THAT(TakeCodes(), ElementsAre(CONTROL_EVENT_FOCUS_GAINED, CONTROL_EVENT_POINTER_ENTER,
                                       CONTROL_EVENT_POINTER_LEAVE, CONTROL_EVENT_ACTIVATE));
  MovePointer({600, 600});
  EXPECT_TRUE(CursorShows(IMG_CURSOR_ARROW));

  Focus(tab);
  // Drops what focusing the tab reported. After that neither a click on the tab, which already has
  // the focus, nor one on a disabled button may report anything, even with the button put into the
  // focus chain.
  TakeCodes();
  Click(Middle(tab));
  button.SetState(ControlState::Disabled);
  button.AddToFocusChain();
  Click(Middle(button));
  EXPECT_THAT(TakeCodes(), IsEmpty());
}

TEST_F(Widgets, ASwitchAsksForTheOtherHalfAndWaitsForItsOwner) {
  auto& toggle =
      Add<CSwitch>(page_, {kSwitchStyle, kFocusable, At(0, 0)}, VALUE_BOOLEAN, ItemValue::FromNumber(1));
  Focus(toggle);
  // x 40 lies in the half that is already on and asks for nothing; x 150 lies in the other half
  // and asks for 0. The switch stays on, since only SetValue changes its state.
  Click({40, 10});
  Click({150, 10});
  EXPECT_TRUE(toggle.IsOn());
  toggle.SetValue(ItemValue::FromNumber(0));
  PressKey(host::kEnter);
  EXPECT_THAT(TakeNumbers(), ElementsAre(0, 1));
  // '+' and '-' ask as Enter does: for the other state.
  PressKeys({u'+', u'-'});
  toggle.SetValue(ItemValue::FromNumber(1));
  PressKeys({u'+', u'-'});
  // Both keys ask for 1 while the switch is off and for 0 while it is on. The requests alone never
  // turn it, so the second key of each pair asks for the same as the first.
  EXPECT_THAT(TakeNumbers(), ElementsAre(1, 1, 0, 0));
}

// A value change sets every switch's value again, and only a new language makes it fetch its texts.
TEST_F(Widgets, ASwitchShowsItsTextsInTheLanguageOfTheLastValue) {
  auto& toggle = Add<CSwitch>(page_, {kSwitchStyle, At(0, 0)}, VALUE_BOOLEAN, ItemValue::FromNumber(1));
  const auto halves = [&] {
    // Relies on the order of the children: the text for on comes first, the text for off is its
    // next sibling.
    const CView* on = toggle.GetContentView().GetFirstChild();
    return std::pair(static_cast<const CTextView*>(on->GetController())->GetText(),
                     static_cast<const CTextView*>(on->GetNextSibling()->GetController())->GetText());
  };
  EXPECT_EQ(halves(), std::pair(GetText(STR_SWITCH_ON), GetText(STR_SWITCH_OFF)));
  const auto english = halves();
  // Puts the former language back at the end of the test, so that later tests are not run in
  // French.
  const ScopedValue french(gCurrentLanguageCode, "fr-FR");
  toggle.SetValue(ItemValue::FromNumber(0));
  EXPECT_EQ(halves(), std::pair(GetText(STR_SWITCH_ON), GetText(STR_SWITCH_OFF)));
  // The check above would also hold if both languages had the same texts; this one shows that they
  // really changed.
  EXPECT_NE(halves(), english);
}

TEST_F(Widgets, AnEmptyListShowsItsFocusOnItsFrame) {
  // A strip along the top of the list, ten pixels in from both ends and six high, which takes in
  // the frame.
  const gfx::Rect top_edge{110, 100, 180, 6};
  auto& list = Add<CListBox>(page_, {kListBoxStyle, Bounds(100, 100, 200, 100), ATTR_FOCUSABLE(true)},
                             VALUE_OPTION, {}, ITEM_OPTION_LIST{});
  auto& other = AddText<CButton>(page_, {kButtonStyle, At(400, 100)}, u"Other");
  Focus(list);
  EXPECT_GT(CountPixels(top_edge, palette::kAccent), 100u);
  Focus(other);
  EXPECT_EQ(CountPixels(top_edge, palette::kAccent), 0u);
  // With a row, the row shows the focus.
  Focus(list);
  // The list keeps the focus while its rows come and go, so the accent colour must move from the
  // frame to the row and back without a new focus event.
  list.SetItemData(ITEM_OPTION_LIST{{u"One"}});
  Wait(100ms);
  EXPECT_EQ(CountPixels(top_edge, palette::kAccent), 0u);
  list.SetItemData(ITEM_OPTION_LIST{});
  Wait(100ms);
  EXPECT_GT(CountPixels(top_edge, palette::kAccent), 100u);
}

// A row too narrow for its option breaks it between words, as a written line break would, and not inside one,
// as it did names such as those of the TPM's hierarchies.
TEST_F(Widgets, AListRowBreaksBetweenWords) {
  constexpr int32_t kFontSize = 16;
  auto& ruler = Create<CTextView>(page_.GetContentView());
  ruler.SetFontSize(kFontSize);
  const int32_t word_width = ruler.MeasureText(u"mmmmmm");
  // The ruler is needed only for its measurement. Hidden, it adds nothing to the pixels compared
  // below.
  ruler.GetView().SetVisible(false);
  // Room for one word on a line and not for two, after the list's frame, indent and reserve.
  auto& list = Add<CListBox>(
      page_, {kListBoxStyle, ATTR_FONT_SIZE(kFontSize), Bounds(100, 100, 2 * word_width + 10, 300)},
      VALUE_OPTION, ItemValue::FromNumber(0), ITEM_OPTION_LIST{{u"mmmmmm mmmmmm mmmmmm"}});
  Wait(100ms);
  // The whole screen serves as the expected picture: the same words with written line breaks must
  // give exactly the same pixels.
  const std::vector<uint32_t> wrapped = host::ScreenPixels();
  list.SetItemData(ITEM_OPTION_LIST{{u"mmmmmm\nmmmmmm\nmmmmmm"}});
  Wait(100ms);
  EXPECT_TRUE(host::ScreenPixels() == wrapped);
}

TEST_F(Widgets, ASettingRowOpensAndRemoves) {
  Focus(AddText<CSettingItem>(page_, {kSettingItemStyle, ATTR_WIDTH(200)}, u"Row"));
  PressKeys({host::kEnter, SCAN_F4, SCAN_DELETE});
  Click({100, 10});
  Click({190, 10});
  Click({100, 10}, PointerButton::Middle);
  using enum RowAction;
  EXPECT_THAT(Take<RowAction>(), ElementsAre(Open, Indicator, Indicator, Open));
}

TEST_F(Widgets, ALabelIsAsTallAsItsText) {
  auto& label = AddText<CLabel>(page_, {kLabelStyle, ATTR_WIDTH(100), ATTR_MIN_HEIGHT(25)}, u"One");
  EXPECT_EQ(label.GetView().GetHeight(), 25);
  label.SetValue(ItemValue::FromText(u"One\ntwo\nthree"));
  // Each line takes 20 pixels and the label adds 4. One line would come to 24, so the minimum of
  // 25 applies above. An empty text gives 0 and ignores the minimum.
  EXPECT_EQ(label.GetView().GetHeight(), 3 * 20 + 4);
  label.SetValue(ItemValue::FromText(u""));
  EXPECT_EQ(label.GetView().GetHeight(), 0);
}

TEST_F(Widgets, TheDatePickerOnlyDeliversRealDates) {
  auto& field = Add<CDateField>(page_, {kDateTimeFieldStyle, kFocusable}, VALUE_DATE);
  Focus(field);
  PressKey(host::kEnter);
  EXPECT_FALSE(field.IsPickerOpen()) << "it has no value";

  const struct {
    EFI_TIME From;
    std::initializer_list<host::Key> Keys;
    std::u16string To;
  } cases[] = {
      {{2024, 1, 31}, {SCAN_RIGHT, SCAN_UP}, u"02/29/2024"},
      {{2024, 2, 29}, {SCAN_LEFT, SCAN_UP}, u"02/28/2025"},
      {{2100, 2, 1}, {SCAN_DOWN}, u"02/28/2100"},
      {{2100, 12, 31}, {SCAN_UP, SCAN_RIGHT, SCAN_UP, SCAN_RIGHT, SCAN_UP}, u"01/01/1990"},
  };
  // The picker opens on the day; Right goes on to the month and the year, and Left from the day
  // wraps to the year. A day that the new month or year lacks is cut to its last one, so January
  // 31 becomes February 29 in 2024. Each part wraps by itself without a carry: day 1 of February
  // 2100 goes down to 28, and the year 2100 goes up to 1990.
  for (const auto& test : cases) {
    field.SetValue(ItemValue::FromTime(test.From));
    PressKey(host::kEnter);
    PressKeys(test.Keys);
    PressKey(host::kEnter);
    EXPECT_EQ(FormatItemValue(Take<ItemValue>().at(0), VALUE_DATE), test.To);
  }

  const ItemValue before = field.GetValue();
  PressKeys({host::kEnter, SCAN_UP, SCAN_ESC});
  // One pair is expected although the cases above opened the picker too, so taking their values
  // must also have dropped their picker states.
  EXPECT_THAT(Take<PickerState>(), ElementsAre(PickerState::Opened, PickerState::Closed));
  EXPECT_EQ(field.GetValue(), before);
  EXPECT_EQ(field.GetView().GetHeight(), 31);
}

TEST_F(Widgets, TheClockShowsTheRealDateFromItsFirstFrame) {
  EFI_TIME now{.Year = 2024, .Month = 3, .Day = 9, .Hour = 9, .Minute = 5, .Second = 7};
  // The time is set before the clock exists, and the test does not wait, so the date must be there
  // as soon as the clock is built.
  ASSERT_EQ(gRT->SetTime(&now), EFI_SUCCESS);
  CClock& clock = Add<CClock>(page_, {kClockStyle});
  const auto& date = static_cast<const CTextView&>(*clock.GetContentView().GetController());
  EXPECT_EQ(date.GetText(), u"03/09/2024");
}

TEST_F(Widgets, TheLevelBarStaysInItsFrame) {
  // A width of 202 leaves 200 for the bar inside the frame. The value is a percentage: 50 gives
  // 100 pixels, and anything over 100 must stop at 200.
  auto& bar = Add<CLevelBar>(page_, {Sized(202, 10)}, VALUE_UINT32, ItemValue::FromNumber(50));
  EXPECT_EQ(bar.GetBarView().GetWidth(), 100);
  bar.SetValue(ItemValue::FromNumber(UINT32_MAX));
  EXPECT_EQ(bar.GetBarView().GetWidth(), 200);
}

TEST_F(Widgets, TheFanTurnsUntilItIsStopped) {
  auto& fan = Add<CAnimatedImage>(page_, {Sized(48, 48)});
  fan.SetMode(AnimationMode::LongLoop);
  fan.SetMode(AnimationMode::Slow);
  fan.SetRunning(true);
  std::vector<int> ids;
  // The wait stands in the loop's step, so each picture is read before time moves on. Eleven
  // readings show all ten pictures, counted backwards, and the wrap from 0 to 9. They still belong
  // to the long loop although Slow was set last.
  for (int frame = 0; frame < 11; ++frame, Wait(500ms))
    ids.push_back(fan.GetShownPicture().Id - IMG_FAN_LONG_LOOP);
  EXPECT_THAT(ids, ElementsAre(9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9));
  fan.SetRunning(false);
  const Picture frozen = fan.GetShownPicture();
  Wait(500ms);
  // A stopped fan keeps the picture it had reached.
  EXPECT_EQ(fan.GetShownPicture(), frozen);
}

TEST_F(Widgets, ATransitionEndsOnTheNewPicture) {
  auto& image = Add<CImageTransition>(page_, {Sized(48, 48), ATTR_PICTURE(IMG_FAN_STOPPED)});
  Add<CImageBox>(page_, {Bounds(100, 0, 48, 48), ATTR_PICTURE(IMG_FAN_LONG_LOOP)});
  image.SetImageId(IMG_FAN_LONG_LOOP);
  image.StartTransition();
  Wait(100ms);
  // The image box beside it shows the new picture from the start, so its accent pixels give the
  // count the transition must end on. After 100 ms fewer than half may be there, after 500 ms all
  // of them.
  const size_t whole = CountPixels({100, 0, 48, 48}, palette::kAccent);
  EXPECT_LT(CountPixels({0, 0, 48, 48}, palette::kAccent), whole / 2);
  Wait(400ms);
  EXPECT_EQ(CountPixels({0, 0, 48, 48}, palette::kAccent), whole);
}

TEST_F(Widgets, DraggedCurvePointsKeepTheCurveWellFormed) {
  CFanCurveEditor& editor = AddEditor();
  const auto drag = [&](size_t point, gfx::Point to) {
    // Read anew for each drag, since an earlier one may have moved the point that is to be picked
    // up.
    const FAN_CURVE from = editor.GetPoints();
    Drag({30 + from.Temperature[point], 490 + from.Duty[point]}, {30 + to.X, 490 + to.Y});
  };
  drag(2, {450, 160});
  // The next point is at 347, or 70 degrees. 65 degrees is 65 * 4.95 = 321.75, rounded to 322,
  // however far right the pointer goes.
  EXPECT_EQ(editor.GetPoints().Temperature[2], 322) << "65 degrees, 5 short of the next point";
  drag(3, {347, 220});
  // Point 3 goes down to 220, and points 1 and 2, which were higher at 197 and 160, go down with
  // it, so the duty never falls as the temperature rises. Point 0 is already lower and stays.
  EXPECT_THAT(editor.GetPoints().Duty, ElementsAre(246, 220, 220, 220, 0));
  EXPECT_TRUE(editor.IsChanged());
  EXPECT_THAT(TakeCodes(), ElementsAre(CONTROL_EVENT_ACTIVATE, CONTROL_EVENT_ACTIVATE));

  editor.RestoreSnapshot();
  // This spot is not on a curve point, so the click must leave the curve as it was restored.
  Click({400, 700});
  EXPECT_EQ(editor.GetPoints().Duty, kCurve.Duty);
  EXPECT_FALSE(editor.IsChanged());

  MovePointer({30 + 198, 490 + 160});
  // The button stays down, so the screenshot shows the editor in the middle of a drag.
  HoldButton(PointerButton::Left);
  MovePointer({30 + 248, 490 + 123});
  host::SaveScreenshot("fan_curve_drag");
}

}  // namespace
