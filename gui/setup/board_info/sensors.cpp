/*
 * Fetches one reading at a time from three kinds of source: the CPU and memory information, the
 * hardware monitor and the voltage regulators. GetBoardSensorValue picks the source and the unit,
 * and the small readers above it locate the protocol on each call, so a value is as fresh as its
 * source. A missing protocol or a failed read gives 0, which callers cannot tell from a true zero.
 */
#include "gui/setup/board_info/sensors.h"

#include "platform/protocols/cpu_memory_info.h"
#include "platform/protocols/hwm_sensor.h"
#include "platform/protocols/voltage_readout.h"
#include "platform/support/protocols.h"

namespace {

// Takes a pointer to the member wanted, so that the test for a missing protocol stands in one
// place.
uint32_t ReadInfo(uint32_t CPU_MEMORY_INFO_PROTOCOL::* field) {
  const auto* info = LocateProtocol<CPU_MEMORY_INFO_PROTOCOL>();
  return info != nullptr ? info->*field : 0;
}

// Voltage, temperature and fan speed share one signature, so the type of GetVoltage serves for all
// three.
uint32_t ReadMonitor(decltype(&HWM_SENSOR_PROTOCOL::GetVoltage) member, HwmSensor sensor) {
  auto* monitor = LocateProtocol<HWM_SENSOR_PROTOCOL>();
  uint32_t value = 0;
  return monitor == nullptr || EFI_ERROR((monitor->*member)(monitor, sensor, &value)) ? 0 : value;
}

uint32_t ReadDegrees(HwmSensor sensor) {
  // The monitor counts in tenths of a degree, and the rest is dropped: 459 becomes 45.
  return ReadMonitor(&HWM_SENSOR_PROTOCOL::GetTemperature, sensor) / 10;
}

uint32_t ReadRpm(HwmSensor sensor) {
  return ReadMonitor(&HWM_SENSOR_PROTOCOL::GetFanSpeed, sensor);
}

uint32_t ReadMillivolts(HwmSensor sensor) {
  return ReadMonitor(&HWM_SENSOR_PROTOCOL::GetVoltage, sensor);
}

}  // namespace

// Regulators share one interface under different GUIDs, so the caller says which one it means.
uint32_t ReadRegulatorMillivolts(const EFI_GUID& protocol) {
  auto* regulator = LocateProtocol<VOLTAGE_READOUT_PROTOCOL>(protocol);
  uint32_t millivolts = 0;
  return regulator == nullptr || EFI_ERROR(regulator->GetVoltage(regulator, &millivolts)) ? 0 : millivolts;
}

uint32_t GetBoardSensorValue(BoardSensor sensor) {
  using Info = CPU_MEMORY_INFO_PROTOCOL;
  switch (sensor) {
    case BoardSensor::CpuMegahertz:
      return ReadInfo(&Info::CpuMegahertz);
    case BoardSensor::BusTenthsOfMegahertz:
      return ReadInfo(&Info::BusTenthsOfMegahertz);
    case BoardSensor::RatioThousandths:
      return ReadInfo(&Info::RatioThousandths);
    case BoardSensor::MemoryMegahertz:
      return ReadInfo(&Info::MemoryMegahertz);
    case BoardSensor::MemoryMegabytes:
      return ReadInfo(&Info::MemoryMegabytes);
    case BoardSensor::CpuDegrees:
      return ReadDegrees(HwmSensor::CpuTemperature);
    case BoardSensor::BoardDegrees:
      return ReadDegrees(HwmSensor::BoardTemperature);
    case BoardSensor::CoreMillivolts:
      return ReadMillivolts(HwmSensor::CoreVoltage);
    case BoardSensor::DramMillivolts:
      // Memory voltage comes from its regulator, unlike the other voltages here, which come from
      // the monitor.
      return ReadRegulatorMillivolts(DRAM_VOLTAGE_PROTOCOL_GUID);
    case BoardSensor::Rail12vMillivolts:
      return ReadMillivolts(HwmSensor::Rail12v);
    case BoardSensor::Rail5vMillivolts:
      return ReadMillivolts(HwmSensor::Rail5v);
    case BoardSensor::Rail3v3Millivolts:
      return ReadMillivolts(HwmSensor::Rail3v3);
    case BoardSensor::CpuFanRpm:
      return ReadRpm(HwmSensor::CpuFan);
    case BoardSensor::Chassis1FanRpm:
      return ReadRpm(HwmSensor::Chassis1Fan);
    case BoardSensor::Chassis2FanRpm:
      return ReadRpm(HwmSensor::Chassis2Fan);
    case BoardSensor::Chassis3FanRpm:
    case BoardSensor::Chassis4FanRpm:
    case BoardSensor::SecondCpuFanRpm:
      // These headers have no sensor of their own to name.
      return ReadRpm(HwmSensor::None);
  }
  // Reached by a number that is no enumerator, such as 6 or 9.
  return 0;
}
