// The settings and curves of one fan, shared by the fan layer, the fan pages and the curve widgets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kFanCurvePoints = 5;

// Degrees Celsius and duties of 0 to 255. The curve widgets take both converted to chart pixels.
struct FAN_CURVE {
  std::array<int32_t, kFanCurvePoints> Temperature;
  std::array<int32_t, kFanCurvePoints> Duty;
};

enum class FanProfile : uint32_t { Standard, Silent, Turbo, Manual, FullSpeed };

enum class FanOutput : uint32_t {
  Dc,
  Pwm,
  Fixed,  // no choice is offered; driven like Dc
};

struct FAN_CURVE_PROFILE {
  uint32_t FanId;
  FanProfile Profile;
  FanOutput PwmMode;
  uint8_t FanOffSupported;
  uint8_t FanOff;                   // the fan may stop below the first temperature of its manual curve
  std::array<FAN_CURVE, 5> Curves;  // not in the order of FanProfile: use Curve()
  uint32_t LowestTemperature;
  uint32_t MinimumDuty;

  constexpr FAN_CURVE& Curve(FanProfile profile) { return Curves[CurveIndex(profile)]; }
  constexpr const FAN_CURVE& Curve(FanProfile profile) const { return Curves[CurveIndex(profile)]; }

 private:
  static constexpr size_t CurveIndex(FanProfile profile) {
    constexpr FanProfile kStoredOrder[] = {FanProfile::Standard, FanProfile::Turbo, FanProfile::Silent,
                                           FanProfile::FullSpeed, FanProfile::Manual};
    for (size_t index = 0; index < std::size(kStoredOrder); ++index) {
      if (kStoredOrder[index] == profile) return index;
    }
    return 0;
  }
};
static_assert(sizeof(FAN_CURVE_PROFILE) == 224);
