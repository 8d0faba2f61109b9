#include "gui/setup/pages/fan_page_layout.h"

#include "generated/strings.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/toolkit/widgets/fan_curve_editor.h"
#include "platform/support/print.h"

namespace {

using Node = FanPageNode;

// The editor leaves room around the chart for half a point.
constexpr int32_t kChartMargin = 10;
constexpr int32_t kChartLeft = 335;
constexpr int32_t kChartTop = 254;

constexpr Style kFrame = {Bounds(304, 233, 546, 289)};
constexpr Style kAxisLabel = {kNoteText, kMiddle, ATTR_FONT_SIZE(11)};
constexpr Style kFanButton = {kFlatButton, Sized(128, 29), ATTR_FONT_SIZE(16), ATTR_TEXT_X(10),
                              ATTR_SELECTED_TEXT_COLOR(palette::kAccent)};

// A stop of the slider: moving the focus onto it chooses it.
constexpr Style kProfileButton = {
    kLiveTextStyle,
    Sized(80, 47),
    ATTR_FONT_SIZE(14),
    ATTR_TEXT_ALIGN(Alignment::Center),
    ATTR_ACTIVATE_ON_FOCUS(true),
    ATTR_PREFERRED_WIDTH(80),
    ATTR_ICON_LAYOUT(IconLayout::Above),
    ATTR_ICON_SIZE(27),
    ATTR_ICON(IMG_SLIDER_STOP),
    ATTR_DISABLED_ICON(IMG_SLIDER_STOP),
    ATTR_HOVER_ICON(IMG_SLIDER_STOP_HOVER),
    ATTR_FOCUS_ICON(IMG_SLIDER_STOP_HOVER),
    ATTR_HOVER_FOCUS_ICON(IMG_SLIDER_STOP_HOVER),
    ATTR_FOCUS_BACKGROUND(palette::kFocusTint),
    ATTR_HOVER_FOCUS_BACKGROUND(palette::kFocusTint),
};

constexpr LAYOUT_ROW kRows[] = {
    {.Widget = WIDGET_PAGE, .Look = {kWholeScreen, ATTR_NAVIGATION_MODE(NavigationMode::WrapWithTab)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kWholeScreen, ATTR_BACKGROUND(palette::kBlack), ATTR_OPACITY(150)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {Bounds(0, 94, 1024, 610), ATTR_BACKGROUND(palette::kDialog)}},
    {.Id = Node::ChartFrame, .Widget = WIDGET_IMAGE_BOX, .Look = {kFrame, ATTR_PICTURE(IMG_FAN_CHART)}},
    {.Id = Node::DimmedChartFrame,
     .Widget = WIDGET_IMAGE_BOX,
     .Look = {kFrame, ATTR_PICTURE(IMG_FAN_CHART_DIMMED)}},
    {.Widget = WIDGET_LABEL,
     .Text = STR_FAN_CONTROL,
     .Look = {kTitleText, kMiddle, Bounds(130, 102, 761, 26)}},
    {.Widget = WIDGET_LABEL,
     .Text = STR_FAN_CONTROL_HELP,
     .Look = {kNoteText, ATTR_FONT_SIZE(14), Bounds(130, 132, 761, 62)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(270, 230, 1, 390)}},

    {.Id = Node::SideColumn, .Widget = WIDGET_PAGE, .Look = {Bounds(133, 239, 128, 332)}},
    {.Parent = Node::SideColumn,
     .Id = Node::OptimizeAll,
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAN_OPTIMIZE_ALL,
     .Look = {kButtonStyle, Bounds(0, 0, 128, 35)}},
    {.Parent = Node::SideColumn,
     .Widget = WIDGET_SEPARATOR,
     .Look = {kSeparatorStyle, Bounds(0, 35, 128, 10)}},
    {.Parent = Node::SideColumn,
     .Id = Node::FanList,
     .Widget = WIDGET_VERTICAL_LIST,
     .Look = {Bounds(0, 45, 128, 287), ATTR_TRACK_SELECTION(true)}},

    {.Id = Node::SwitchBox, .Widget = WIDGET_PAGE, .Look = {Bounds(331, 197, 496, 37)}},
    {.Parent = Node::SwitchBox,
     .Id = Node::OutputSwitch,
     .Widget = WIDGET_SWITCH,
     .Look = {kSwitchStyle, At(303, 8), ATTR_SWITCH_TEXTS(SwitchTexts::PwmDc)},
     .ValueType = VALUE_BOOLEAN},
    {.Id = Node::EditorArea,
     .Widget = WIDGET_PAGE,
     .Look = {kGroup, Bounds(kChartLeft - kChartMargin, kChartTop - kChartMargin, 515, 266)}},

    {.Id = Node::Controls, .Widget = WIDGET_PAGE, .Look = {Bounds(285, 555, 739, 149)}},
    {.Parent = Node::Controls,
     .Id = Node::ProfileRow,
     .Widget = WIDGET_PAGE,
     .Look = {Bounds(4, 4, 700, 85), ATTR_TRACK_SELECTION(true),
              ATTR_NAVIGATION_MODE(NavigationMode::RowLeftByBoth)}},
    {.Parent = Node::ProfileRow,
     .Widget = WIDGET_IMAGE_BOX,
     .Look = {Bounds(39, 17, 341, 15), ATTR_PICTURE(IMG_SLIDER_TRACK)}},
    {.Parent = Node::ProfileRow,
     .Id = Node::Knob,
     .Widget = WIDGET_IMAGE_BOX,
     .Look = {Bounds(0, 11, 27, 27), ATTR_PICTURE(IMG_SLIDER_KNOB)}},
    {.Parent = Node::ProfileRow,
     .Id = ProfileButtonId(FanProfile::Standard),
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAN_STANDARD,
     .Look = {kProfileButton, At(0, 11)}},
    {.Parent = Node::ProfileRow,
     .Id = ProfileButtonId(FanProfile::Silent),
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAN_SILENT,
     .Look = {kProfileButton, At(83, 11)}},
    {.Parent = Node::ProfileRow,
     .Id = ProfileButtonId(FanProfile::Turbo),
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAN_TURBO,
     .Look = {kProfileButton, At(168, 11)}},
    {.Parent = Node::ProfileRow,
     .Id = ProfileButtonId(FanProfile::FullSpeed),
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAN_FULL_SPEED,
     .Look = {kProfileButton, At(253, 11)}},
    {.Parent = Node::ProfileRow,
     .Id = ProfileButtonId(FanProfile::Manual),
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAN_MANUAL,
     .Look = {kProfileButton, At(338, 11)}},
    {.Parent = Node::ProfileRow,
     .Id = Node::FanOffToggle,
     .Widget = WIDGET_IMAGE_BUTTON,
     .Look = {kCheckBoxStyle, At(476, 36)}},
    {.Parent = Node::ProfileRow,
     .Id = Node::FanOffLabel,
     .Widget = WIDGET_LABEL,
     .Text = STR_FAN_OFF,
     .Look = {kBodyText, kMiddle, Bounds(504, 33, 190, 24)}},
    {.Parent = Node::Controls,
     .Id = Node::ButtonRow,
     .Widget = WIDGET_PAGE,
     .Look = {Bounds(4, 85, 711, 64), ATTR_NAVIGATION_MODE(NavigationMode::RowLeftByBoth)}},
    {.Parent = Node::ButtonRow,
     .Id = Node::Undo,
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAN_UNDO,
     .Look = {kDialogButton, At(14, 19)}},
    {.Parent = Node::ButtonRow,
     .Id = Node::Apply,
     .Widget = WIDGET_BUTTON,
     .Text = STR_FAN_APPLY,
     .Look = {kDialogButton, At(338, 19)}},
    {.Parent = Node::ButtonRow,
     .Id = Node::Exit,
     .Widget = WIDGET_BUTTON,
     .Text = STR_EXIT_ESC,
     .Look = {kDialogButton, At(476, 19)}},
};

constexpr EFI_STRING_ID kFanNames[kFanCount] = {STR_FAN_PAGE_CPU_FAN, STR_FAN_PAGE_CHASSIS_1_FAN,
                                                STR_FAN_PAGE_CHASSIS_2_FAN};

void AppendFan(LAYOUT_NODE& page, NodeId fan) {
  AppendChildNode(*FindNodeById(page, Node::FanList), {.Id = Node::FirstFanButton + fan,
                                                       .Widget = WIDGET_BUTTON,
                                                       .Text = kFanNames[fan],
                                                       .Look = {kFanButton}});
  LAYOUT_NODE& editor = AppendChildNode(
      *FindNodeById(page, Node::EditorArea),
      {.Id = Node::FirstEditor + fan,
       .Widget = WIDGET_FAN_CURVE_EDITOR,
       .Look = {Bounds(0, 0, 515, 266), ATTR_CHART_X(kChartMargin), ATTR_CHART_Y(kChartMargin)}});
  for (size_t point = 0; point < kFanCurvePoints; ++point)
    AppendChildNode(editor, {.Widget = WIDGET_BUTTON, .Look = {kCurvePointStyle, ATTR_FOCUSABLE(false)}});
}

void AppendAxisLabels(LAYOUT_NODE& page) {
  constexpr int32_t kStep = 20;
  for (int32_t value = 0; value <= 100; value += kStep) {
    const int32_t x = kChartLeft + kFanChartWidth * value / 100;
    const int32_t y = kChartTop + kFanChartHeight * (100 - value) / 100;
    AppendChildNode(page,
                    {.Widget = WIDGET_LABEL, .Look = {kAxisLabel, kCentered, Bounds(x - 20, 509, 40, 16)}})
        .SetText(FormatText(u"%d°C", value));
    AppendChildNode(page, {.Widget = WIDGET_LABEL,
                           .Look = {kAxisLabel, ATTR_TEXT_ALIGN(Alignment::End), Bounds(284, y - 8, 40, 16)}})
        .SetText(FormatText(u"%d%%", value));
  }
}

}  // namespace

Ref<LAYOUT_NODE> BuildFanPageLayout() {
  const Ref page = BuildPage(kRows);
  for (NodeId fan = 0; fan < kFanCount; ++fan) AppendFan(*page, fan);
  AppendAxisLabels(*page);
  return page;
}
