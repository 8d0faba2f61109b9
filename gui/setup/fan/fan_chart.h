// Fan curves as the charts show them: 0 to 100 degrees across, 0 to 100 percent upwards.
#pragma once

#include "gui/setup/fan/fan_profiles.h"

constexpr FAN_CURVE FanCurveToChartPixels(FAN_CURVE curve, int32_t width, int32_t height) {
  for (int32_t& x : curve.Temperature) x = (x * width + 50) / 100;
  for (int32_t& y : curve.Duty) y = (height * (100 - FanDutyToPercent(y)) + 50) / 100;
  return curve;
}

constexpr FAN_CURVE_PROFILE FanProfileToChartPixels(FAN_CURVE_PROFILE record, int32_t width, int32_t height) {
  for (FAN_CURVE& curve : record.Curves) curve = FanCurveToChartPixels(curve, width, height);
  return record;
}

// To whole degrees and whole percent.
constexpr FAN_CURVE ChartPixelsToFanCurve(FAN_CURVE curve, int32_t width, int32_t height) {
  for (int32_t& x : curve.Temperature) x = (x * 200 + width) / (2 * width);
  for (int32_t& y : curve.Duty) y = FanPercentToDuty(((height - y) * 200 + height) / (2 * height));
  return curve;
}
