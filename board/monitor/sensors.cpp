#include "board/monitor/sensors.h"

#include <map>

#include "board/monitor/fan_chip.h"
#include "board/monitor/regulators.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

struct FanModel {
  uint8_t StallDuty;
  uint32_t TopRpm;
};
constexpr FanModel kFans[kFanCount] = {{25, 2400}, {35, 1500}, {30, 1200}};

// Temperatures are in tenths of degrees.
constexpr int kRoomTemperature = 260;
constexpr int kIdleHeat = 200;
constexpr int kHeatPerLoadStep = 5;
constexpr int kLoadSteps = 24;
constexpr int kFullFanCooling = 120;
// Each step closes this fraction of the way to where the temperature would settle.
constexpr int kInertia = 4;
constexpr int kBoardShareOfHeat = 3;

// The rails sag a little under load.
constexpr uint32_t kIdleRail3v3 = 3328;
constexpr uint32_t kIdleRail5v = 5040;
constexpr uint32_t kIdleRail12v = 12096;

// Tenths of a degree, as the sensor reads.
constexpr int kPowerOnCpuTemperature = 400;

int gStep;
int gCpuTemperature = kPowerOnCpuTemperature;
std::map<HwmSensor, uint32_t> gHeld;

// Rises to kLoadSteps and falls again.
int Load() {
  return kLoadSteps - std::abs(gStep - kLoadSteps);
}

uint8_t PresentDuty(size_t fan) {
  const auto held = gHeld.find(HwmSensor::CpuTemperature);
  return FanDuty(fan, (held != gHeld.end() ? static_cast<int>(held->second) : gCpuTemperature) / 10);
}

int StepCpuTemperature() {
  gStep = (gStep + 1) % (2 * kLoadSteps);
  const int settled = kRoomTemperature + kIdleHeat + Load() * kHeatPerLoadStep -
                      kFullFanCooling * PresentDuty(0) / kFanFullDuty;
  return gCpuTemperature += (settled - gCpuTemperature) / kInertia;
}

uint32_t PresentSpeed(size_t fan) {
  return FanSpeedAtDuty(fan, PresentDuty(fan));
}

template <HwmSensor First, HwmSensor Last>
EFI_STATUS GetReading(HWM_SENSOR_PROTOCOL*, HwmSensor sensor, uint32_t* value) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  if (sensor < First || sensor > Last) return EFI_NOT_FOUND;
  *value = ReadSensor(sensor);
  return EFI_SUCCESS;
}

HWM_SENSOR_PROTOCOL gSensors{GetReading<HwmSensor::CpuTemperature, HwmSensor::BoardTemperature>,
                             GetReading<HwmSensor::CpuFan, HwmSensor::Chassis2Fan>,
                             GetReading<HwmSensor::CoreVoltage, HwmSensor::Rail12v>};
SENSOR_SIMULATION_PROTOCOL gSimulation{HoldSensor, ReleaseSensor};

}  // namespace

// The simulation starts at rest and cool, with no reading held.
void InstallSensors() {
  gStep = 0;
  gCpuTemperature = kPowerOnCpuTemperature;
  gHeld.clear();
  InstallProtocolOnNewHandle(gSensors);
  InstallProtocolOnNewHandle(gSimulation);
}

void HoldSensor(HwmSensor sensor, uint32_t value) {
  gHeld[sensor] = value;
}

void ReleaseSensor(HwmSensor sensor) {
  gHeld.erase(sensor);
}

uint32_t FanSpeedAtDuty(size_t fan, uint8_t duty) {
  return duty < kFans[fan].StallDuty ? 0 : kFans[fan].TopRpm * duty / kFanFullDuty;
}

uint32_t ReadSensor(HwmSensor sensor) {
  if (const auto held = gHeld.find(sensor); held != gHeld.end()) return held->second;
  switch (sensor) {
    case HwmSensor::CpuTemperature:
      return StepCpuTemperature();
    case HwmSensor::BoardTemperature:
      return kRoomTemperature + (gCpuTemperature - kRoomTemperature) / kBoardShareOfHeat;
    case HwmSensor::CpuFan:
      return PresentSpeed(0);
    case HwmSensor::Chassis1Fan:
      return PresentSpeed(1);
    case HwmSensor::Chassis2Fan:
      return PresentSpeed(2);
    case HwmSensor::CoreVoltage:
      return CoreMillivolts() - Load();
    case HwmSensor::Rail3v3:
      return kIdleRail3v3 - Load();
    case HwmSensor::Rail5v:
      return kIdleRail5v - Load();
    case HwmSensor::Rail12v:
      return kIdleRail12v - 2 * Load();
    case HwmSensor::None:
      break;
  }
  return 0;
}

}  // namespace board
