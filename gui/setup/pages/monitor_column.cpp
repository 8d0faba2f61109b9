#include "gui/setup/pages/monitor_column.h"

#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "gui/setup/board_info/value_texts.h"
#include "gui/setup/frame/display.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/page_styles.h"

namespace {

struct MONITOR_ROW {
  EFI_STRING_ID Label;
  MainPageValue Value;
};

constexpr MONITOR_ROW kProcessorRows[] = {
    {STR_MONITOR_CPU_FREQUENCY, MainPageValue::CpuFrequency},
    {STR_MONITOR_TEMPERATURE, MainPageValue::CpuTemperature},
    {STR_MONITOR_BUS_FREQUENCY, MainPageValue::BusFrequency},
    {STR_MONITOR_RATIO, MainPageValue::Ratio},
    {STR_MONITOR_CORE_VOLTAGE, MainPageValue::CoreVoltage},
};
constexpr MONITOR_ROW kMemoryRows[] = {
    {STR_MONITOR_MEMORY_FREQUENCY, MainPageValue::MemoryFrequency},
    {STR_MONITOR_MEMORY_VOLTAGE, MainPageValue::DramVoltage},
    {STR_MONITOR_CAPACITY, MainPageValue::MemoryCapacity},
};
constexpr MONITOR_ROW kVoltageRows[] = {
    {STR_MONITOR_12V, MainPageValue::Rail12v},
    {STR_MONITOR_5V, MainPageValue::Rail5v},
    {STR_MONITOR_3V3, MainPageValue::Rail3v3},
};

struct MonitorGroup {
  EFI_STRING_ID Heading;
  std::span<const MONITOR_ROW> Rows;
};

constexpr MonitorGroup kGroups[] = {{STR_MONITOR_CPU, kProcessorRows},
                                    {STR_MONITOR_MEMORY, kMemoryRows},
                                    {STR_MONITOR_VOLTAGE, kVoltageRows}};

constexpr LAYOUT_ROW kHeadingRows[] = {
    {.Widget = WIDGET_IMAGE_BOX, .Look = {Bounds(10, 13, 18, 18), ATTR_PICTURE(IMG_MONITOR)}},
    {.Widget = WIDGET_LABEL,
     .Text = STR_HARDWARE_MONITOR,
     .Look = {kTitleText, kMiddle, ATTR_FONT_SIZE(14), Bounds(33, 2, 145, 40)}},
};

// The cells stand two abreast; the last of an odd number has its line to itself.
constexpr int32_t kLeft = 10;
constexpr int32_t kWidth = 164;
constexpr int32_t kFirstGroupY = 44;
constexpr int32_t kHeadingHeight = 42;
constexpr int32_t kCellHeight = 56;
constexpr int32_t kLabelHeight = 18;

struct Reading {
  MainPageValue Value;
  LAYOUT_NODE* Label;
};

void ShowReading(const Reading& reading) {
  const auto value = GetMainPageValueText(reading.Value);
  std::u16string text = value ? value->Text : GetText(STR_NOT_AVAILABLE);
  // Only a warning stands out from the other readings.
  if (text.starts_with(kNormalColorCode)) text.erase(0, kNormalColorCode.size());
  reading.Label->Item.Value = [text] { return ItemValue::FromText(text); };
}

LAYOUT_NODE& AddCell(LAYOUT_NODE& column, EFI_STRING_ID label, int32_t x, int32_t y, int32_t width) {
  AppendChildNode(column, {.Widget = WIDGET_LABEL,
                           .Text = label,
                           .Look = {kNoteText, ATTR_FONT_SIZE(12), Bounds(x, y, width, kLabelHeight)}});
  return AppendChildNode(
      column, {.Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(x, y + kLabelHeight, width, 22)}});
}

// Returns the y of the next group.
int32_t AddGroup(LAYOUT_NODE& column, const MonitorGroup& group, int32_t y, std::vector<Reading>& readings) {
  AppendChildNode(column, {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(kLeft, y, kWidth - 4, 1)}});
  AppendChildNode(column,
                  {.Widget = WIDGET_LABEL,
                   .Text = group.Heading,
                   .Look = {kHeadingText, kMiddle, Bounds(kLeft, y + 2, kWidth, kHeadingHeight - 2)}});
  y += kHeadingHeight;
  for (size_t index = 0; index < group.Rows.size(); ++index) {
    const bool right = index % 2 == 1;
    const bool last = index + 1 == group.Rows.size();
    const int32_t width = last && !right ? kWidth : kWidth / 2;
    const MONITOR_ROW& row = group.Rows[index];
    readings.push_back({row.Value, &AddCell(column, row.Label, right ? kLeft + width : kLeft, y, width)});
    if (right || last) y += kCellHeight;
  }
  return y;
}

void OnMonitorTick(const std::vector<Reading>& readings, size_t& next) {
  if (IsMouseBusy()) return;
  const Reading& reading = readings[next++ % readings.size()];
  ShowReading(reading);
  UpdateAndRefresh(*reading.Label);
}

}  // namespace

void BuildHardwareMonitorPanel(LAYOUT_NODE& column) {
  AppendRows(column, kHeadingRows);
  std::vector<Reading> readings;
  int32_t y = kFirstGroupY;
  for (const MonitorGroup& group : kGroups) y = AddGroup(column, group, y, readings);
  for (const Reading& reading : readings) ShowReading(reading);
  column.Item.OnTick = [readings, next = std::make_shared<size_t>(0)] { OnMonitorTick(readings, *next); };
}
