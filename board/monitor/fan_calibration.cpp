#include "board/monitor/fan_calibration.h"

#include "board/monitor/sensors.h"
#include "generated/board_variables.h"
#include "platform/protocols/fan_profiles.h"
#include "platform/protocols/hwm_register.h"
#include "platform/support/event.h"
#include "platform/support/variables.h"
#include "platform/support/working_settings.h"

namespace board {
namespace {

// Above the duty at which a fan just turns, so that it also starts when it has aged.
constexpr uint8_t kMarginPercent = 5;

uint8_t LowestTurningPercent(size_t fan) {
  uint8_t percent = 1;
  while (FanSpeedAtDuty(fan, percent * kFanFullDuty / 100) == 0) ++percent;
  return percent;
}

// For the output that each fan has in setup now.
void CalibrateFans(EFI_EVENT, void*) {
  const auto* nimbo = WorkingSettings<NIMBO_VARIABLE>();
  const auto features = ReadRecordVariable<SETUP_HWM_FEATURES>();
  if (nimbo == nullptr || !features) return;
  FAN_CALIBRATE_DATA data{};
  FAN_CALIBRATE_FLAG flags{};
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    const uint8_t mode = nimbo->Fans[fan].Mode;
    const bool pwm = mode == FanModeOption::Pwm || (mode != FanModeOption::Dc && features->PwmFan[fan] == 1);
    data.MinimumPercent[fan] = LowestTurningPercent(fan) + kMarginPercent;
    flags.Output[fan] = pwm ? FanCalibrationOption::Pwm : FanCalibrationOption::Dc;
  }
  if (!EFI_ERROR(WriteRecordVariable(data))) WriteRecordVariable(flags);
}

}  // namespace

void InstallFanCalibration() {
  Event request;
  CreateProtocolNotifyEvent(request, FAN_OPTIMIZE_REQUEST_PROTOCOL_GUID, CalibrateFans);
  request.Release();
}

}  // namespace board
