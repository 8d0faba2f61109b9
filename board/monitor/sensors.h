// The simulated sensors. The processor's load comes and goes, its fan cools it, and each fan turns as fast as
// the fan chip drives it. The model takes a step whenever the processor's temperature is read.
#pragma once

#include "platform/protocols/hwm_sensor.h"

namespace board {

// Holds a sensor at a value of its protocol's unit, to see what setup makes of it, and lets it go again.
struct SENSOR_SIMULATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8F5B2E73-04DA-46C9-B1A8-D62C7F30E95B"_guid;

  void (*Hold)(HwmSensor Sensor, uint32_t Value);
  void (*Release)(HwmSensor Sensor);
};

void InstallSensors();

void HoldSensor(HwmSensor sensor, uint32_t value);
void ReleaseSensor(HwmSensor sensor);

// In tenths of degrees, RPM or millivolts.
uint32_t ReadSensor(HwmSensor sensor);

uint32_t FanSpeedAtDuty(size_t fan, uint8_t duty);

}  // namespace board
