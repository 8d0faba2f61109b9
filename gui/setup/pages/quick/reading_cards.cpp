// The cards that show what the board measures.
#include <map>

#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_handlers.h"
#include "generated/strings.h"
#include "gui/setup/board_info/sensors.h"
#include "gui/setup/board_info/value_texts.h"
#include "gui/setup/fan/fan_chart.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/pages/quick/cards.h"
#include "gui/setup/pages/quick_mode.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/widgets/animated_image.h"
#include "gui/toolkit/widgets/fan_curve_preview.h"

namespace {

enum : NodeId {
  Information = FirstReadingId,
  InformationLines,
  Temperature,
  Voltage,
  Fans,
  CpuFan,
  History,
  Preview,
  FirstFanPicture
};

constexpr MainPageValue kTickerValues[] = {MainPageValue::CpuFan, MainPageValue::Chassis1Fan,
                                           MainPageValue::Chassis2Fan, MainPageValue::CoreVoltage,
                                           MainPageValue::BoardTemperature};

struct FanRow {
  EFI_STRING_ID Name;
  MainPageValue Speed;
};
constexpr FanRow kFanRows[] = {{STR_QK_CPU_FAN, MainPageValue::CpuFan},
                               {STR_QK_CHASSIS1_FAN, MainPageValue::Chassis1Fan},
                               {STR_QK_CHASSIS2_FAN, MainPageValue::Chassis2Fan}};
constexpr int32_t kFirstFanY = 48;
constexpr int32_t kFanPitch = 68;
constexpr uint32_t kFastFanRpm = 1000;

constexpr uint16_t kHottestDegrees = 100;

// What moves on a card is painted on the card's own colour, so that each of its frames is its own surface
// alone, and does not make the card and the page behind it be composed again.
constexpr Style kOnCard = {ATTR_BACKGROUND(palette::kPanel)};
constexpr gfx::Point kPreviewPlot{236, 143};

// The sensors are slow, so labels show the last reading and never ask for one.
std::map<MainPageValue, MainPageText> gReadings;
size_t gQkTickIndex;

// Whether the reading shows differently now.
bool Read(MainPageValue value) {
  std::optional<MainPageText> reading = GetMainPageValueText(value);
  if (!reading) return false;
  // On a card only a warning changes the label's own colour.
  if (reading->Text.starts_with(kNormalColorCode)) reading->Text.erase(0, kNormalColorCode.size());
  MainPageText& kept = gReadings[value];
  const bool changed = kept.Text != reading->Text || kept.Rpm != reading->Rpm;
  kept = std::move(*reading);
  return changed;
}

std::u16string TextOf(MainPageValue value) {
  const auto reading = gReadings.find(value);
  return reading != gReadings.end() ? reading->second.Text : GetText(STR_NOT_AVAILABLE);
}

template <MainPageValue kValue, EFI_STRING_ID kLabel = 0>
ItemValue Reading() {
  return ItemValue::FromText((kLabel != 0 ? GetText(kLabel) : u"") + TextOf(kValue));
}

// No sensor is behind it, and it has to follow the language.
ItemValue BoardLine() {
  Read(MainPageValue::BoardAndVersion);
  return Reading<MainPageValue::BoardAndVersion>();
}

// A long processor name takes two lines.
constexpr Style kInformationLine = {kCardLine, ATTR_WIDTH(276), ATTR_AUTO_HEIGHT(true)};
constexpr Style kFigure = {kTitleText, kMiddle};
constexpr Style kCaption = {kNoteText, kMiddle, ATTR_FONT_SIZE(12)};

constexpr LAYOUT_ROW kInformationRows[] = {
    {.Id = Information, .Widget = WIDGET_PAGE, .Look = {kCard, Bounds(9, 84, 296, 134)}},
    {.Parent = Information, .Widget = WIDGET_LABEL, .Text = STR_INFORMATION, .Look = {kCardHeading}},
    {.Parent = Information,
     .Id = InformationLines,
     .Widget = WIDGET_VERTICAL_LIST,
     .Look = {Bounds(14, 35, 276, 96)}},
    {.Parent = InformationLines, .Widget = WIDGET_LABEL, .Look = {kInformationLine}, .Value = BoardLine},
    {.Parent = InformationLines,
     .Widget = WIDGET_LABEL,
     .Look = {kInformationLine},
     .Value = Reading<MainPageValue::CpuName>},
    {.Parent = InformationLines,
     .Widget = WIDGET_LABEL,
     .Look = {kInformationLine},
     .Value = Reading<MainPageValue::CpuFrequency, STR_CPU_SPEED_LABEL>},
    {.Parent = InformationLines,
     .Widget = WIDGET_LABEL,
     .Look = {kInformationLine},
     .Value = Reading<MainPageValue::MemorySummary, STR_MEMORY_LABEL>},

    {.Id = Temperature, .Widget = WIDGET_PAGE, .Look = {kCard, Bounds(305, 84, 228, 134)}},
    {.Parent = Temperature,
     .Widget = WIDGET_LABEL,
     .Text = STR_CPU_TEMPERATURE,
     .Look = {kCardHeading, ATTR_WIDTH(206)}},
    {.Parent = Temperature,
     .Id = History,
     .Widget = WIDGET_FAN_CURVE_PREVIEW,
     .Look = {Bounds(14, 40, 200, 80), kOnCard, ATTR_PICTURE(IMG_HISTORY_GRID),
              ATTR_CHART_OPTIONS({false, kHottestDegrees})}},
    {.Parent = Temperature,
     .Widget = WIDGET_LABEL,
     .Look = {kFigure, Bounds(22, 44, 90, 26)},
     .Value = Reading<MainPageValue::CpuTemperature>},

    {.Id = Voltage, .Widget = WIDGET_PAGE, .Look = {kCard, Bounds(533, 84, 194, 134)}},
    {.Parent = Voltage,
     .Widget = WIDGET_LABEL,
     .Text = STR_CPU_VOLTAGE,
     .Look = {kCaption, Bounds(14, 6, 172, 32)}},
    {.Parent = Voltage,
     .Widget = WIDGET_LABEL,
     .Look = {kFigure, Bounds(14, 34, 172, 26)},
     .Value = Reading<MainPageValue::CoreVoltage>},
    {.Parent = Voltage,
     .Widget = WIDGET_LABEL,
     .Text = STR_BOARD_TEMPERATURE,
     .Look = {kCaption, Bounds(14, 64, 172, 32)}},
    {.Parent = Voltage,
     .Widget = WIDGET_LABEL,
     .Look = {kFigure, Bounds(14, 94, 172, 26)},
     .Value = Reading<MainPageValue::BoardTemperature>},
};

constexpr LAYOUT_ROW kFanCardRows[] = {
    {.Id = Fans, .Widget = WIDGET_PAGE, .Look = {kCard, Bounds(9, 440, 359, 262)}},
    {.Parent = Fans, .Widget = WIDGET_LABEL, .Text = STR_FAN_PROFILE, .Look = {kCardHeading}},

    {.Id = CpuFan, .Widget = WIDGET_PAGE, .Look = {kCard, Bounds(368, 440, 359, 262)}},
    {.Parent = CpuFan, .Widget = WIDGET_LABEL, .Text = STR_QK_CPU_FAN, .Look = {kCardHeading}},
    {.Parent = CpuFan,
     .Id = Preview,
     .Widget = WIDGET_FAN_CURVE_PREVIEW,
     .Look = {Bounds(48, 30, 270, 169), ATTR_PICTURE(IMG_CURVE_PREVIEW_GRID), ATTR_CHART_X(17),
              ATTR_CHART_Y(13), ATTR_CHART_OPTIONS({true, 0}), ATTR_CURVE_COLOR(palette::kAccent)}},
    {.Parent = CpuFan,
     .Widget = WIDGET_BUTTON,
     .Text = STR_QK_FAN_CONTROL,
     .Look = {kButtonStyle, Bounds(93, 214, 180, 35)},
     .ToolTip = STR_FAN_CONTROL_TIP,
     .OnActivate = FanControlHotKey},
};

struct AxisLabel {
  const char16_t* Text;
  gfx::Point Position;
  Alignment Side;
};
constexpr AxisLabel kAxisLabels[] = {
    {u"100%", {16, 36}, Alignment::End},       {u"50%", {16, 106}, Alignment::End},
    {u"0", {16, 184}, Alignment::End},         {u"50°C", {161, 189}, Alignment::Center},
    {u"100°C", {279, 189}, Alignment::Center},
};

void AppendFanRow(LAYOUT_NODE& card, size_t index) {
  const FanRow& fan = kFanRows[index];
  const int32_t y = kFirstFanY + static_cast<int32_t>(index) * kFanPitch;
  AppendChildNode(card, {.Id = FirstFanPicture + static_cast<NodeId>(index),
                         .Widget = WIDGET_ANIMATED_IMAGE,
                         .Look = {Bounds(18, y, 48, 48), kOnCard}});
  AppendChildNode(card,
                  {.Widget = WIDGET_LABEL, .Text = fan.Name, .Look = {kCaption, Bounds(82, y + 2, 260, 18)}});
  AppendChildNode(card, {.Widget = WIDGET_LABEL, .Look = {kFigure, Bounds(82, y + 20, 260, 26)}}).Item.Value =
      [speed = fan.Speed] { return ItemValue::FromText(TextOf(speed)); };
}

}  // namespace

void AppendInformationCards(LAYOUT_NODE& page) {
  gReadings.clear();
  AppendRows(page, kInformationRows);
}

void AppendFanCards(LAYOUT_NODE& page) {
  AppendRows(page, kFanCardRows);
  for (size_t index = 0; index < std::size(kFanRows); ++index) AppendFanRow(*FindNodeById(page, Fans), index);
  for (const auto& [text, position, side] : kAxisLabels) {
    AppendChildNode(*FindNodeById(page, CpuFan),
                    {.Widget = WIDGET_LABEL,
                     .Look = {kCaption, ATTR_TEXT_ALIGN(side), Bounds(position.X, position.Y, 44, 16)}})
        .SetText(text);
  }
}

void ReadAllQkReadings() {
  using enum MainPageValue;
  for (const MainPageValue value : {CpuName, CpuFrequency, MemorySummary, CpuTemperature}) Read(value);
  for (const MainPageValue value : kTickerValues) Read(value);
}

// The cards are looked at only when a reading has changed: at rest the page draws nothing but its graph.
void OnQkModeTick() {
  bool changed = Read(kTickerValues[gQkTickIndex]);
  gQkTickIndex = (gQkTickIndex + 1) % std::size(kTickerValues);
  if (gQkTickIndex == 0) {
    AnimateQkFans(true);
    changed |= Read(MainPageValue::CpuTemperature);
    FindQkNode(History)->WidgetAs<CFanCurvePreview>()->AppendSample(
        static_cast<uint16_t>(GetBoardSensorValue(BoardSensor::CpuDegrees)));
  }
  if (!changed) return;
  for (const NodeId card : {Temperature, Voltage, Fans}) UpdateAndRefresh(*FindQkNode(card));
}

void AnimateQkFans(bool run) {
  for (NodeId index = 0; index < std::size(kFanRows); ++index) {
    auto* fan = FindQkNode(FirstFanPicture + index)->WidgetAs<CAnimatedImage>();
    const auto reading = gReadings.find(kFanRows[index].Speed);
    const uint32_t rpm = reading != gReadings.end() ? reading->second.Rpm : 0;
    fan->SetStillPicture(rpm == 0 ? Picture(IMG_FAN_STOPPED) : Picture());
    fan->SetMode(rpm < kFastFanRpm ? AnimationMode::LongLoop : AnimationMode::ShortLoop);
    fan->SetMode(AnimationMode::Steady);
    fan->SetRunning(run && rpm != 0);
  }
}

void RefreshQkFanPreview() {
  const LAYOUT_NODE* preview = FindQkNode(Preview);
  if (preview == nullptr || preview->Widget() == nullptr) return;
  const FAN_CURVE_PROFILE profile =
      FanProfileToChartPixels(LiveFanProfile(kCpuFanId), ScaleX(kPreviewPlot.X), ScaleY(kPreviewPlot.Y));
  preview->Widget()->ApplyAttributes({ATTR_FAN_PROFILE(&profile)});
}
