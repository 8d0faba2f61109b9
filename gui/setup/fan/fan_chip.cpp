#include "gui/setup/fan/fan_chip.h"

#include <algorithm>

#include "platform/protocols/hwm_register.h"
#include "platform/support/protocols.h"

namespace {

struct CurvePoint {
  uint8_t Temperature;
  uint8_t Duty;
};

// The curve's arithmetic may leave a byte's range; the nearest value keeps the points in order.
CurvePoint PointOf(const FAN_CURVE& curve, size_t index) {
  const auto narrow = [](int32_t value) {
    return static_cast<uint8_t>(std::clamp<int32_t>(value, 0, UINT8_MAX));
  };
  return {narrow(curve.Temperature[index]), narrow(curve.Duty[index])};
}

// What the chip cannot express becomes its steepest slope, so that the fan is never slower than its curve.
uint8_t SlopeCode(CurvePoint from, CurvePoint to) {
  const int degrees = to.Temperature - from.Temperature;
  const int rise = to.Duty - from.Duty;
  if (degrees <= 0 || rise < 0) return kFanSteepestSlope;
  return static_cast<uint8_t>(std::min<int>(rise * kFanSlopeUnitsPerStep / degrees, kFanSteepestSlope));
}

// The chip is sensitive to the order of these writes.
class FanWriter {
 public:
  FanWriter(HWM_REGISTER_PROTOCOL& chip, size_t fan) : chip_(chip), fan_(fan) {}

  void WriteFanCurveTwoSlopes(CurvePoint start, CurvePoint bend, uint8_t full_speed_temperature) {
    const uint8_t first = SlopeCode(start, bend);
    const uint8_t second = SlopeCode(bend, {full_speed_temperature, kFanFullDuty});
    Write(kFanSecondSlope, 0);
    WriteFirstSlope(start, full_speed_temperature, first);
    WriteSecondSlope(bend.Temperature, second - first);
    Activate();
  }

  void WriteFanCurveOneSlope(CurvePoint start, uint8_t full_speed_temperature) {
    WriteFirstSlope(start, full_speed_temperature, SlopeCode(start, {full_speed_temperature, kFanFullDuty}));
    WriteFurtherSlopes(0);
    Activate();
  }

  void WriteManualFanCurve(CurvePoint lower, CurvePoint middle, CurvePoint upper, bool fan_off) {
    uint8_t first = SlopeCode(lower, middle);
    uint8_t second = SlopeCode(middle, upper);
    // The second slope can only be the steeper one, so a curve that flattens becomes one straight line.
    if (first > second && upper.Temperature > lower.Temperature) first = second = SlopeCode(lower, upper);
    Write(kFanSecondSlope, 0);
    WriteEnds(lower, upper.Temperature);
    Write(kFanSlope, (Read(kFanSlope) & kFanRegisterTopBit) | first);
    WriteSecondSlope(middle.Temperature, second - first);
    Activate();
    Write(kFanStopTemperature, fan_off ? lower.Temperature : kFanNeverStops);
  }

  void SetFanFullSpeed() {
    Write(kFanStopTemperature, kFanNeverStops);
    Write(kFanStartDuty, kFanFullDuty);
    WriteFurtherSlopes(0);
  }

 private:
  // A failed read gives what the one before it gave.
  uint8_t Read(FanRegister reg) {
    chip_.ReadRegister(reg.Bank, reg.Of(fan_), &last_read_);
    return last_read_;
  }

  void Write(FanRegister reg, uint8_t value) { chip_.WriteRegister(reg.Bank, reg.Of(fan_), value); }

  void WriteEnds(CurvePoint start, uint8_t full_speed_temperature) {
    Write(kFanStartTemperature, start.Temperature);
    Write(kFanFullSpeedTemperature, full_speed_temperature);
    Write(kFanStartDuty, start.Duty);
  }

  void WriteFirstSlope(CurvePoint start, uint8_t full_speed_temperature, uint8_t slope) {
    Write(kFanStopTemperature, kFanNeverStops);
    WriteEnds(start, full_speed_temperature);
    Write(kFanSlope, slope);
    Write(kFanHysteresis, 0);
  }

  void WriteSecondSlope(uint8_t temperature, uint8_t increase) {
    Write(kFanSecondTemperature, temperature);
    Write(kFanSecondOffset, 0);
    WriteFurtherSlopes(increase | kFanRegisterTopBit);
  }

  void WriteFurtherSlopes(uint8_t second) {
    Write(kFanSecondSlope, second);
    Write(kFanThirdSlope, 0);
    Write(kFanFourthSlope, 0);
  }

  void Activate() {
    Write(kFanControl, Read(kFanControl) | kFanRegisterTopBit);
    Write(kFanLatch, Read(kFanLatch) | kFanRegisterTopBit);
    Write(kFanLatch, Read(kFanLatch) & ~kFanRegisterTopBit);
  }

  HWM_REGISTER_PROTOCOL& chip_;
  size_t fan_;
  uint8_t last_read_ = 0;
};

}  // namespace

void ProgramFanCurve(size_t fan, const FAN_CURVE_PROFILE& record, FanProfile profile, bool fan_off) {
  auto* chip = LocateProtocol<HWM_REGISTER_PROTOCOL>();
  if (chip == nullptr) return;
  FanWriter writer(*chip, fan);
  const auto point = [&](size_t index) { return PointOf(record.Curve(profile), index); };
  if (profile == FanProfile::FullSpeed) {
    writer.SetFanFullSpeed();
  } else if (profile == FanProfile::Manual) {
    writer.WriteManualFanCurve(point(1), point(2), point(3), fan_off);
  } else if (record.PwmMode == FanOutput::Dc) {
    writer.WriteFanCurveTwoSlopes(point(0), point(1), point(2).Temperature);
  } else {
    writer.WriteFanCurveOneSlope(point(0), point(1).Temperature);
  }
}
