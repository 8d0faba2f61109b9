// The readings of the board's hardware-monitor chip.
#pragma once

#include "platform/uefi/status.h"

enum class HwmSensor : uint16_t {
  None = 0,
  CpuTemperature = 2401,
  BoardTemperature = 2403,
  CpuFan = 2405,
  Chassis1Fan = 2407,
  Chassis2Fan = 2409,
  CoreVoltage = 2411,
  Rail3v3 = 2413,
  Rail5v = 2415,
  Rail12v = 2417,
};

// EFI_NOT_FOUND for a sensor of another kind, or one that the board lacks.
struct HWM_SENSOR_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3C8E5A17-D4F2-4B09-86A3-7E1D0C95B264"_guid;

  EFI_STATUS (*GetTemperature)(HWM_SENSOR_PROTOCOL* This, HwmSensor Sensor, uint32_t* TenthsOfDegrees);
  EFI_STATUS (*GetFanSpeed)(HWM_SENSOR_PROTOCOL* This, HwmSensor Sensor, uint32_t* Rpm);
  EFI_STATUS (*GetVoltage)(HWM_SENSOR_PROTOCOL* This, HwmSensor Sensor, uint32_t* Millivolts);
};
