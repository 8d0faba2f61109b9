#include "board/setup/readings.h"

#include <algorithm>

#include "board/memory/modules.h"
#include "board/monitor/sensors.h"
#include "board/processor/processor_info.h"
#include "board/setup/formset.h"
#include "generated/board_strings.h"
#include "generated/build_settings.h"
#include "generated/form_ids.h"
#include "platform/support/print.h"

namespace board {
namespace {

constexpr char16_t kNothing[] = u"-";

std::u16string Temperature(uint32_t tenths) {
  return FormatText(u"%d°C", tenths / 10);
}

std::u16string Speed(uint32_t rpm) {
  return rpm == 0 ? kNothing : FormatText(u"%d RPM", rpm);
}

std::u16string Voltage(uint32_t millivolts) {
  return FormatText(u"%d.%03d V", millivolts / 1000, millivolts % 1000);
}

struct SensorRow {
  EFI_QUESTION_ID Question;
  EFI_STRING_ID Text;
  HwmSensor Sensor;
  std::u16string (*Format)(uint32_t);
};

constexpr SensorRow kSensorRows[] = {
    {kQuestionSetupCpuTemperature, STR_CPU_TEMPERATURE_READING, HwmSensor::CpuTemperature, Temperature},
    {kQuestionSetupBoardTemperature, STR_BOARD_TEMPERATURE_READING, HwmSensor::BoardTemperature, Temperature},
    {kQuestionSetupCpuFanSpeed, STR_CPU_FAN_READING, HwmSensor::CpuFan, Speed},
    {kQuestionSetupChassis1FanSpeed, STR_CHASSIS1_FAN_READING, HwmSensor::Chassis1Fan, Speed},
    {kQuestionSetupChassis2FanSpeed, STR_CHASSIS2_FAN_READING, HwmSensor::Chassis2Fan, Speed},
    {kQuestionSetupCoreVoltage, STR_CORE_VOLTAGE_READING, HwmSensor::CoreVoltage, Voltage},
    {kQuestionSetupRail3v3, STR_RAIL_3V3_READING, HwmSensor::Rail3v3, Voltage},
    {kQuestionSetupRail5v, STR_RAIL_5V_READING, HwmSensor::Rail5v, Voltage},
    {kQuestionSetupRail12v, STR_RAIL_12V_READING, HwmSensor::Rail12v, Voltage},
};

constexpr EFI_STRING_ID kModuleTexts[kDimmCount] = {STR_DIMM_A1_READING, STR_DIMM_A2_READING,
                                                    STR_DIMM_B1_READING, STR_DIMM_B2_READING};

void Show(const SensorRow& row) {
  SetFormsetString(row.Text, row.Format(ReadSensor(row.Sensor)));
}

}  // namespace

void ShowBoardReadings() {
  SetFormsetString(STR_MODEL_READING, settings::kBoardModel);
  SetFormsetString(STR_VERSION_READING, settings::kVersion);
  SetFormsetString(STR_CPU_NAME_READING, FormatText(u"%a", ProcessorName()));
  SetFormsetString(STR_CPU_SPEED_READING, FormatText(u"%d MHz", Clocks().CpuMegahertz));
  SetFormsetString(STR_MEMORY_SIZE_READING, FormatText(u"%d MB", Clocks().MemoryMegabytes));
  SetFormsetString(STR_MEMORY_SPEED_READING, FormatText(u"%d MHz", Clocks().MemoryMegahertz));
  for (size_t slot = 0; slot < kDimmCount; ++slot) {
    if (const std::optional<DIMM_INFO> info = ModuleInSlot(slot))
      SetFormsetString(kModuleTexts[slot],
                       FormatText(u"%s, %d MB, %d MHz", info->Name, info->Megabytes, info->Megahertz));
  }
}

bool ShowSensorReading(EFI_QUESTION_ID question) {
  const SensorRow* row = std::ranges::find(kSensorRows, question, &SensorRow::Question);
  if (row == std::end(kSensorRows)) return false;
  Show(*row);
  return true;
}

}  // namespace board
