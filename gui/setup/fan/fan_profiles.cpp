#include "gui/setup/fan/fan_profiles.h"

#include "generated/board_variables.h"
#include "gui/setup/fan/fan_chip.h"
#include "platform/hardware/hardware.h"
#include "platform/protocols/fan_profiles.h"
#include "platform/protocols/platform_register.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/support/working_settings.h"

namespace {

constexpr size_t kCpuFan = 0;

// Index the two templates of a fan, and the pairs in the board's settings.
constexpr size_t kDc = 0;
constexpr size_t kPwm = 1;
constexpr uint32_t kUncalibratedMinimumDuty[] = {51, 153};
constexpr uint32_t kCalibratedAs[] = {FanCalibrationOption::Dc, FanCalibrationOption::Pwm};

constexpr int32_t kHighestManualTemperature = 75;
constexpr int32_t kManualPointDistance = 5;
constexpr FAN_CURVE kFullSpeedCurve{{0, 100, 100, 100, 100}, {255, 255, 255, 255, 255}};

// A chassis fan's bit in the first register selects PWM, which also needs it clear in the second.
constexpr uint64_t kOutputSelectRegister = 0xFEC30000;
constexpr uint64_t kOutputLevelRegister = 0xFEC30008;
constexpr uint32_t kOutputBits[kFanCount] = {0, 1 << 3, 1 << 4};

constexpr FAN_CURVE_PROFILE InitialTemplate(size_t fan, size_t output) {
  FAN_CURVE_PROFILE record{.FanId = static_cast<uint32_t>(kCpuFanId + fan),
                           .PwmMode = output == kPwm ? FanOutput::Pwm : FanOutput::Dc,
                           .FanOffSupported = fan != kCpuFan && output == kPwm,
                           .MinimumDuty = kUncalibratedMinimumDuty[output]};
  record.Curve(FanProfile::FullSpeed) = kFullSpeedCurve;
  return record;
}

FAN_CURVE_PROFILE gFanCurveTemplates[kFanCount][2] = {
    {InitialTemplate(0, kDc), InitialTemplate(0, kPwm)},
    {InitialTemplate(1, kDc), InitialTemplate(1, kPwm)},
    {InitialTemplate(2, kDc), InitialTemplate(2, kPwm)},
};

size_t OutputIndex(FanOutput output) {
  return output == FanOutput::Pwm ? kPwm : kDc;
}

int32_t CpuTemperatureOffset() {
  auto* registers = LocateProtocol<PLATFORM_REGISTER_PROTOCOL>();
  uint64_t id = 0;
  uint8_t offset = 0;
  if (registers == nullptr || EFI_ERROR(registers->GetProcessorId(registers, &id))) return 0;
  return EFI_ERROR(registers->ReadProcessorRegister(registers, kCpuTemperatureOffsetRegister, &offset))
             ? 0
             : offset;
}

bool UsesPwm(size_t fan, uint8_t mode) {
  if (mode != FanModeOption::FullSpeed && mode != FanModeOption::Auto) return mode == FanModeOption::Pwm;
  const auto features = ReadRecordVariable<SETUP_HWM_FEATURES>();
  return features && features->PwmFan[fan] == 1;
}

uint32_t MinimumDuty(size_t fan, size_t output) {
  const auto data = ReadRecordVariable<FAN_CALIBRATE_DATA>();
  const auto flags = ReadRecordVariable<FAN_CALIBRATE_FLAG>();
  const bool calibrated = data && flags && flags->Output[fan] == kCalibratedAs[output];
  return calibrated ? FanPercentToDuty(data->MinimumPercent[fan]) : kUncalibratedMinimumDuty[output];
}

FanProfile StoredProfile(const NIMBO_FAN_BLOCK& block) {
  if (block.Mode == FanModeOption::FullSpeed) return FanProfile::FullSpeed;
  return block.Profile <= FanProfileOption::Manual ? FanProfile{block.Profile} : FanProfile::Standard;
}

void LoadAutomaticCurves(size_t fan, size_t output, const NIMBO_CONFIG_VARIABLE& config) {
  const NIMBO_CURVE* const curves[kFanCount][2] = {{&config.CpuDc, &config.CpuPwm},
                                                   {&config.Chassis1Dc, &config.Chassis1Pwm},
                                                   {&config.Chassis2Dc, &config.Chassis2Pwm}};
  const NIMBO_CURVE& stored = *curves[fan][output];
  FAN_CURVE standard{};
  std::ranges::copy(stored.Temperature, standard.Temperature.begin());
  std::ranges::copy(stored.Duty, standard.Duty.begin());
  standard.Duty.back() = kFanFullDuty;
  if (fan == kCpuFan) {
    const int32_t offset = CpuTemperatureOffset();
    standard.Temperature[1] -= offset;
    if (output == kDc) standard.Temperature[2] -= offset;
  }

  FAN_CURVE_PROFILE& record = gFanCurveTemplates[fan][output];
  record.Curve(FanProfile::Standard) = record.Curve(FanProfile::Turbo) = record.Curve(FanProfile::Silent) =
      standard;
  for (size_t point = 0; point < kFanCurvePoints; ++point) {
    record.Curve(FanProfile::Turbo).Temperature[point] -= config.Turbo[output].Degrees[point];
    record.Curve(FanProfile::Silent).Temperature[point] += config.Silent[output].Degrees[point];
  }
}

void LoadManualCurve(FAN_CURVE_PROFILE& record, size_t output, const NIMBO_FAN_BLOCK& block) {
  const auto lowest = static_cast<int32_t>(record.LowestTemperature);
  FAN_CURVE& curve = record.Curve(FanProfile::Manual);
  curve.Temperature = {lowest, block.LowerTemperature[output], block.MiddleTemperature[output],
                       block.UpperTemperature, kHighestManualTemperature};
  // A percentage above 100 would wrap around in the chip's byte.
  const auto duty = [](uint8_t percent) {
    return std::min<int32_t>(FanPercentToDuty(percent), kFanFullDuty);
  };
  curve.Duty = {static_cast<int32_t>(record.MinimumDuty), duty(block.LowerDuty[output]),
                duty(block.MiddleDuty[output]), duty(block.UpperDuty), kFanFullDuty};
  ClampManualFanCurve(curve.Temperature, lowest);
}

void LoadFan(size_t fan, const NIMBO_FAN_BLOCK& block, const NIMBO_CONFIG_VARIABLE& config) {
  const size_t chosen = UsesPwm(fan, block.Mode) ? kPwm : kDc;
  gFanCurveTemplates[fan][chosen].MinimumDuty = MinimumDuty(fan, chosen);
  for (const size_t output : {kDc, kPwm}) {
    FAN_CURVE_PROFILE& record = gFanCurveTemplates[fan][output];
    record.Profile = StoredProfile(block);
    record.FanOff = record.FanOffSupported != 0 ? block.FanOff : 0;
    if (fan == kCpuFan) record.PwmMode = FanOutput::Fixed;
    LoadAutomaticCurves(fan, output, config);
    LoadManualCurve(record, output, block);
  }
  gFanProfiles[fan] = gFanCurveTemplates[fan][chosen];
}

void RecordManualCurve(NIMBO_FAN_BLOCK& block, size_t output, const FAN_CURVE& points, int32_t minimum_duty) {
  constexpr int32_t kFullPercent = 100;
  block.LowerTemperature[output] = points.Temperature[1];
  block.MiddleTemperature[output] = points.Temperature[2];
  block.UpperTemperature = std::min(points.Temperature[3], kHighestManualTemperature);
  block.LowerDuty[output] = FanDutyToPercent(std::max(points.Duty[1], minimum_duty));
  block.MiddleDuty[output] = FanDutyToPercent(points.Duty[2]);
  block.UpperDuty =
      points.Duty[3] < minimum_duty ? kFullPercent : std::min(FanDutyToPercent(points.Duty[3]), kFullPercent);
}

void RecordProfile(NIMBO_FAN_BLOCK& block, FanProfile profile, size_t output) {
  if (profile == FanProfile::FullSpeed) {
    block.Mode = FanModeOption::FullSpeed;
    return;
  }
  block.Mode = output == kPwm ? FanModeOption::Pwm : FanModeOption::Dc;
  block.Profile = static_cast<uint8_t>(profile);
}

}  // namespace

std::array<FAN_CURVE_PROFILE, kFanCount> gFanProfiles = {InitialTemplate(0, kDc), InitialTemplate(1, kDc),
                                                         InitialTemplate(2, kDc)};

namespace {

// Other drivers read the live records through the protocol. It stays on one handle, and a reload tells
// them again by reinstalling it there.
EFI_HANDLE gFanProfilesHandle;

void PublishFanProfiles() {
  if (gFanProfilesHandle == nullptr) {
    InstallProtocol(gFanProfilesHandle, gFanProfiles, FAN_PROFILES_PROTOCOL_GUID);
    return;
  }
  gBS->ReinstallProtocolInterface(gFanProfilesHandle, &FAN_PROFILES_PROTOCOL_GUID, &gFanProfiles,
                                  &gFanProfiles);
}

}  // namespace

void ClampManualFanCurve(std::array<int32_t, kFanCurvePoints>& temperatures, int32_t lowest) {
  auto& [first, lower, middle, upper, last] = temperatures;
  first = lowest;
  for (int32_t least = lowest; int32_t& temperature : std::span(temperatures).subspan(1)) {
    temperature = std::max(temperature, least);
    least += kManualPointDistance;
  }
  last = std::min(last, kHighestManualTemperature);
  upper = std::min(upper, last);
  middle = std::min(middle, upper - kManualPointDistance);
  lower = std::min(lower, middle - kManualPointDistance);
}

void LoadFanProfiles() {
  const auto* nimbo = WorkingSettings<NIMBO_VARIABLE>();
  const auto* config = WorkingSettings<NIMBO_CONFIG_VARIABLE>();
  for (size_t fan = 0; nimbo != nullptr && config != nullptr && fan < kFanCount; ++fan)
    LoadFan(fan, nimbo->Fans[fan], *config);
  PublishFanProfiles();
}

void ForgetFanProfiles() {
  gFanProfilesHandle = nullptr;
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    gFanProfiles[fan] = InitialTemplate(fan, kDc);
    for (const size_t output : {kDc, kPwm}) gFanCurveTemplates[fan][output] = InitialTemplate(fan, output);
  }
}

void ApplyFanProfile(uint32_t fan_id, FanProfile profile, const FAN_CURVE& points, FanOutput output,
                     bool fan_off) {
  const size_t fan = fan_id - kCpuFanId;
  auto* nimbo = WorkingSettings<NIMBO_VARIABLE>();
  if (fan >= kFanCount || profile > FanProfile::FullSpeed || nimbo == nullptr ||
      WorkingSettings<NIMBO_CONFIG_VARIABLE>() == nullptr)
    return;
  NIMBO_FAN_BLOCK& block = nimbo->Fans[fan];
  FAN_CURVE_PROFILE& live = gFanProfiles[fan];
  FAN_CURVE_PROFILE& record = gFanCurveTemplates[fan][OutputIndex(output)];
  if (output == FanOutput::Fixed) record.PwmMode = FanOutput::Dc;
  const bool may_stop = record.FanOffSupported != 0;

  live.Profile = profile;
  RecordProfile(block, profile, OutputIndex(output));
  if (profile == FanProfile::Manual) {
    if (may_stop) block.FanOff = live.FanOff = fan_off;
    record.Curve(profile) = live.Curve(profile) = points;
    RecordManualCurve(block, OutputIndex(output), points, static_cast<int32_t>(live.MinimumDuty));
  }
  ProgramFanCurve(fan, record, profile, may_stop && fan_off);
}

void SelectFanCurveTemplate(uint32_t fan_id, FanOutput output) {
  const size_t fan = fan_id - kCpuFanId;
  if (fan >= kFanCount) return;
  if (const uint32_t bit = kOutputBits[fan]; bit != 0) {
    const uint32_t others = hardware::ReadMemory32(kOutputSelectRegister) & ~bit;
    hardware::WriteMemory32(kOutputSelectRegister, output == FanOutput::Pwm ? others | bit : others);
    if (output == FanOutput::Pwm)
      hardware::WriteMemory32(kOutputLevelRegister, hardware::ReadMemory32(kOutputLevelRegister) & ~bit);
  }
  gFanProfiles[fan] = gFanCurveTemplates[fan][OutputIndex(output)];
}

void RequestFanOptimization() {
  SignalProtocolEvent(FAN_OPTIMIZE_REQUEST_PROTOCOL_GUID);
}
