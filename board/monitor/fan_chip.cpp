#include "board/monitor/fan_chip.h"

#include <cstring>

#include "board/console/status_log.h"
#include "generated/board_variables.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"

namespace board {
namespace {

constexpr size_t kBankCount = 3;

uint8_t gRegisters[kBankCount][UINT8_MAX + 1];

uint8_t& Register(FanRegister reg, size_t fan) {
  return gRegisters[reg.Bank][reg.Of(fan)];
}

EFI_STATUS ReadRegister(uint8_t bank, uint8_t number, uint8_t* value) {
  if (bank >= kBankCount || value == nullptr) return EFI_INVALID_PARAMETER;
  *value = gRegisters[bank][number];
  return EFI_SUCCESS;
}

EFI_STATUS WriteRegister(uint8_t bank, uint8_t number, uint8_t value) {
  if (bank >= kBankCount) return EFI_INVALID_PARAMETER;
  gRegisters[bank][number] = value;
  Log(FormatText(u"fan chip: bank %d 0x%02X = 0x%02X", bank, number, value));
  return EFI_SUCCESS;
}

HWM_REGISTER_PROTOCOL gChip{{}, ReadRegister, WriteRegister};

// From the start duty at one temperature to full speed at the other.
void SetStraightCurve(size_t fan, int start_degrees, int full_speed_degrees, int start_duty) {
  const int span = std::max(full_speed_degrees - start_degrees, 1);
  Register(kFanStopTemperature, fan) = kFanNeverStops;
  Register(kFanStartTemperature, fan) = start_degrees;
  Register(kFanFullSpeedTemperature, fan) = full_speed_degrees;
  Register(kFanStartDuty, fan) = start_duty;
  Register(kFanSlope, fan) =
      std::min<int>((kFanFullDuty - start_duty) * kFanSlopeUnitsPerStep / span, kFanSteepestSlope);
}

// Until setup programs the exact curve, a straight line between its ends will do.
void StartFan(size_t fan, const NIMBO_FAN_BLOCK& saved, const NIMBO_CONFIG_VARIABLE& config) {
  const bool pwm = saved.Mode == FanModeOption::Pwm;
  if (saved.Mode == FanModeOption::FullSpeed) return SetStraightCurve(fan, 0, 0, kFanFullDuty);
  if (saved.Profile == FanProfileOption::Manual) {
    SetStraightCurve(fan, saved.LowerTemperature[pwm], saved.UpperTemperature,
                     std::min<int>(saved.LowerDuty[pwm] * kFanFullDuty / 100, kFanFullDuty));
    if (pwm && saved.FanOff != 0) Register(kFanStopTemperature, fan) = saved.LowerTemperature[pwm];
    return;
  }
  const NIMBO_CURVE curves[kFanCount][2] = {{config.CpuDc, config.CpuPwm},
                                            {config.Chassis1Dc, config.Chassis1Pwm},
                                            {config.Chassis2Dc, config.Chassis2Pwm}};
  const NIMBO_CURVE& curve = curves[fan][pwm];
  const auto degrees = [&](size_t point) {
    if (saved.Profile == FanProfileOption::Silent)
      return curve.Temperature[point] + config.Silent[pwm].Degrees[point];
    if (saved.Profile == FanProfileOption::Turbo)
      return curve.Temperature[point] - config.Turbo[pwm].Degrees[point];
    return int{curve.Temperature[point]};
  };
  SetStraightCurve(fan, degrees(0), degrees(pwm ? 1 : 2), curve.Duty[0]);
}

}  // namespace

void InstallFanChip() {
  // The chip's registers come up cleared, whatever an earlier start of the board programmed.
  std::memset(gRegisters, 0, sizeof(gRegisters));
  // Settings that cannot be read are all zero, which means full speed.
  const auto saved = ReadRecordVariable<NIMBO_VARIABLE>().value_or(NIMBO_VARIABLE{});
  const auto config = ReadRecordVariable<NIMBO_CONFIG_VARIABLE>().value_or(NIMBO_CONFIG_VARIABLE{});
  for (size_t fan = 0; fan < kFanCount; ++fan) StartFan(fan, saved.Fans[fan], config);
  InstallProtocolOnNewHandle(gChip);
}

uint8_t FanDuty(size_t fan, int degrees) {
  const auto read = [fan](FanRegister reg) { return int{Register(reg, fan)}; };
  if (read(kFanStopTemperature) != kFanNeverStops && degrees < read(kFanStopTemperature)) return 0;
  if (degrees >= read(kFanFullSpeedTemperature)) return kFanFullDuty;

  const bool bends = (read(kFanSecondSlope) & kFanRegisterTopBit) != 0;
  const int bend = bends ? std::min(degrees, read(kFanSecondTemperature)) : degrees;
  const int first_slope = read(kFanSlope) & kFanSteepestSlope;
  // The chip adds in seven bits, so an increase can be a decrease.
  const int second_slope = (first_slope + read(kFanSecondSlope)) & kFanSteepestSlope;
  const int rise =
      std::max(bend - read(kFanStartTemperature), 0) * first_slope + (degrees - bend) * second_slope;
  return std::min<int>(read(kFanStartDuty) + rise / kFanSlopeUnitsPerStep, kFanFullDuty);
}

}  // namespace board
