/*
 * Formats board readings for display. GetMainPageValueText chooses a sensor, reads it as a plain
 * number and passes it to a formatter for its unit; voltages, temperatures and fan speeds also get
 * a colour code in front, by whether they lie in their range. GetDimmInfoText does the same for
 * one memory slot, straight from the module information. A reading that is unavailable arrives as
 * 0, so each formatter settles what 0 looks like.
 */
#include "gui/setup/board_info/value_texts.h"

#include "engine/library/hii_strings.h"
#include "generated/board_variables.h"
#include "generated/build_settings.h"
#include "generated/strings.h"
#include "gui/setup/board_info/sensors.h"
#include "platform/support/print.h"
#include "platform/support/working_settings.h"

namespace {

// A reading outside its range is shown as a warning.
struct SafeRange {
  // Both ends belong to the range: a processor at 84 degrees is normal and at 85 a warning.
  uint32_t Lowest;
  uint32_t Highest;
};
constexpr SafeRange kCoreMillivolts{0, 1630};
constexpr SafeRange kDramMillivolts{0, 2000};
// The three rails allow ten percent either way, here 3300 less and plus 330. Their lower ends are
// above zero, so a missing reading shows as a warning, unlike the core and memory voltages.
constexpr SafeRange kRail3v3Millivolts{2970, 3630};
constexpr SafeRange kRail5vMillivolts{4500, 5500};
constexpr SafeRange kRail12vMillivolts{10800, 13200};
constexpr SafeRange kCpuDegrees{0, 84};
constexpr SafeRange kBoardDegrees{0, 59};

constexpr uint32_t kRpmPerLimitStep = 100;
constexpr size_t kCpuNameLineLength = 37;
constexpr const char16_t* kDimmNames[kDimmCount] = {u"DIMM_A1", u"DIMM_A2", u"DIMM_B1", u"DIMM_B2"};

std::u16string Colored(uint32_t value, SafeRange range, std::u16string_view text) {
  const bool safe = value >= range.Lowest && value <= range.Highest;
  return std::u16string(safe ? kNormalColorCode : kWarningColorCode).append(text);
}

std::u16string Volts(uint32_t millivolts) {
  // The fraction is padded to three digits, or 1005 would read as 1.5 instead of 1.005.
  return FormatText(u"%d.%03d V", millivolts / 1000, millivolts % 1000);
}

std::u16string VoltageText(BoardSensor sensor, SafeRange range) {
  const uint32_t millivolts = GetBoardSensorValue(sensor);
  return Colored(millivolts, range, Volts(millivolts));
}

std::u16string TemperatureText(BoardSensor sensor, SafeRange range) {
  const uint32_t degrees = GetBoardSensorValue(sensor);
  return Colored(degrees, range, FormatText(u"%d°C", degrees));
}

std::u16string SensorText(std::u16string_view format, BoardSensor sensor) {
  return FormatText(format, GetBoardSensorValue(sensor));
}

std::u16string BusFrequencyText() {
  const uint32_t tenths = GetBoardSensorValue(BoardSensor::BusTenthsOfMegahertz);
  // 998 tenths give "99.8 MHz".
  return FormatText(u"%d.%d MHz", tenths / 10, tenths % 10);
}

std::u16string RatioText() {
  const uint32_t thousandths = GetBoardSensorValue(BoardSensor::RatioThousandths);
  // 3600 becomes "3.600" and ends as "3.6x"; 36000 ends as "36x". The point stops the loop, so
  // zeros of the whole part, as in 40, survive until the point itself is dropped.
  std::u16string text = FormatText(u"%d.%03d", thousandths / 1000, thousandths % 1000);
  while (text.ends_with(u'0')) text.pop_back();
  if (text.ends_with(u'.')) text.pop_back();
  return text + u'x';
}

// A field that is terminated unless it is full.
template <typename Character, size_t Length>
std::u16string FieldText(const Character (&field)[Length]) {
  return {field, std::ranges::find(field, Character{})};
}

std::u16string CpuNameText() {
  auto* names = LocateProtocol<CPU_NAME_PROTOCOL>();
  const CPU_NAME_RECORD* record = nullptr;
  if (names == nullptr || EFI_ERROR(names->GetProcessor(names, 0, &record))) return u" ";
  std::u16string name = FieldText(record->Name);
  // Looks for the last blank among the first 37 characters, where a name too long for one line is
  // broken. A long name without such a blank stays whole.
  const size_t blank = name.rfind(u' ', kCpuNameLineLength - 1);
  if (name.size() > kCpuNameLineLength && blank != name.npos) name.replace(blank, 1, u"\r\n");
  return name;
}

MainPageText FanText(BoardSensor sensor, const NIMBO_FAN_BLOCK& fan) {
  const uint32_t rpm = GetBoardSensorValue(sensor);
  // A fan that does not turn and a header without a fan look alike here, so neither is a warning.
  if (rpm == 0) return {std::u16string(kNormalColorCode) + GetText(STR_NOT_AVAILABLE)};
  // The option counts from zero in steps of 100: a limit of 1 means 200 RPM, so 200 is a warning
  // and 201 is normal. With Ignore the range starts at 1, which any turning fan reaches.
  const uint32_t too_slow =
      fan.LowSpeedLimit == FanLimitOption::Ignore ? 0 : (fan.LowSpeedLimit + 1) * kRpmPerLimitStep;
  return {Colored(rpm, {too_slow + 1, UINT32_MAX}, FormatText(u"%d RPM", rpm)), rpm};
}

}  // namespace

std::optional<MainPageText> GetMainPageValueText(MainPageValue value) {
  const auto* nimbo = WorkingSettings<NIMBO_VARIABLE>();
  // The fan limits come from the first variable; the second is tested for presence, so texts
  // appear when both are cached.
  if (nimbo == nullptr || WorkingSettings<SETUP_VARIABLE>() == nullptr) return std::nullopt;
  using enum MainPageValue;
  switch (value) {
    case BoardAndVersion:
      return {{FormatText(GetText(STR_BOARD_AND_VERSION), settings::kBoardModel, settings::kVersion)}};
    case CpuName:
      return {{CpuNameText()}};
    case CpuFrequency:
      return {{SensorText(u"%d MHz", BoardSensor::CpuMegahertz)}};
    case BusFrequency:
      return {{BusFrequencyText()}};
    case Ratio:
      return {{RatioText()}};
    case CoreVoltage:
      return {{VoltageText(BoardSensor::CoreMillivolts, kCoreMillivolts)}};
    case CpuTemperature:
      return {{TemperatureText(BoardSensor::CpuDegrees, kCpuDegrees)}};
    case BoardTemperature:
      return {{TemperatureText(BoardSensor::BoardDegrees, kBoardDegrees)}};
    case MemorySummary:
      // Two readings make one text; the blank at the end of the first format parts them.
      return {{SensorText(u"%d MB ", BoardSensor::MemoryMegabytes) +
               SensorText(u"(DDR4 %dMHz)", BoardSensor::MemoryMegahertz)}};
    case MemoryFrequency:
      return {{SensorText(u"%d MHz", BoardSensor::MemoryMegahertz)}};
    case DramVoltage:
      return {{VoltageText(BoardSensor::DramMillivolts, kDramMillivolts)}};
    case SecondDramVoltage:
      // A fixed zero without a colour, as there is no regulator to read.
      return {{Volts(0)}};
    case MemoryCapacity:
      return {{SensorText(u"%d MB", BoardSensor::MemoryMegabytes)}};
    case Rail3v3:
      return {{VoltageText(BoardSensor::Rail3v3Millivolts, kRail3v3Millivolts)}};
    case Rail5v:
      return {{VoltageText(BoardSensor::Rail5vMillivolts, kRail5vMillivolts)}};
    case Rail12v:
      return {{VoltageText(BoardSensor::Rail12vMillivolts, kRail12vMillivolts)}};
    case CpuFan:
      return FanText(BoardSensor::CpuFanRpm, nimbo->Fans[0]);
    case Chassis1Fan:
      return FanText(BoardSensor::Chassis1FanRpm, nimbo->Fans[1]);
    case Chassis2Fan:
      return FanText(BoardSensor::Chassis2FanRpm, nimbo->Fans[2]);
    case SecondCpuFan:
      // Shares the limit of the first processor fan.
      return FanText(BoardSensor::SecondCpuFanRpm, nimbo->Fans[0]);
  }
  return std::nullopt;
}

std::u16string GetDimmInfoText(size_t slot) {
  // The slot indexes the names unchecked, so the caller must keep it below the count.
  const std::u16string label = FormatText(u"%s%s: ", kNormalColorCode, kDimmNames[slot]);
  auto* dimms = LocateProtocol<DIMM_INFO_PROTOCOL>();
  // Without the protocol the label stands alone; an empty slot, where the read fails, is named as
  // not available.
  if (dimms == nullptr) return label;
  DIMM_INFO info{};
  const std::u16string module =
      EFI_ERROR(dimms->GetModule(dimms, slot, &info))
          ? GetText(STR_NOT_AVAILABLE)
          : FormatText(u"%s %dMB %dMHz", FieldText(info.Name), info.Megabytes, info.Megahertz);
  return FormatText(u"%s%s%s", label, kListValueColorCode, module);
}
