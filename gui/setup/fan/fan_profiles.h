// The three fans' profiles: loaded from the board's settings, recorded there and programmed into the chip.
#pragma once

#include "gui/toolkit/fan_curve_profile.h"
#include "platform/protocols/hwm_register.h"

inline constexpr uint32_t kCpuFanId = 14;
inline constexpr uint32_t kChassis1FanId = 15;
inline constexpr uint32_t kChassis2FanId = 16;

// The live records, in the order of their ids.
extern std::array<FAN_CURVE_PROFILE, kFanCount> gFanProfiles;

inline FAN_CURVE_PROFILE& LiveFanProfile(uint32_t fan_id) {
  return gFanProfiles.at(fan_id - kCpuFanId);
}

// Edits that were not applied are lost.
void LoadFanProfiles();

// A new start of the driver has published no records, and holds them as before any settings were loaded.
void ForgetFanProfiles();

// Records the choice in setup's working settings and programs the fan at once. `points` and `fan_off` count
// for the manual profile only.
void ApplyFanProfile(uint32_t fan_id, FanProfile profile, const FAN_CURVE& points, FanOutput output,
                     bool fan_off);

// Switches the fan's output, and its live record to that output's curves.
void SelectFanCurveTemplate(uint32_t fan_id, FanOutput output);

// Asks the board to calibrate the fans; LoadFanProfiles picks up the result.
void RequestFanOptimization();

// Keeps the points apart and between `lowest` and 75 degrees.
void ClampManualFanCurve(std::array<int32_t, kFanCurvePoints>& temperatures, int32_t lowest);

// Both round to the nearest.
constexpr int32_t FanPercentToDuty(int32_t percent) {
  return (percent * kFanFullDuty + 50) / 100;
}

constexpr int32_t FanDutyToPercent(int32_t duty) {
  return (duty * 200 + kFanFullDuty) / (2 * kFanFullDuty);
}
