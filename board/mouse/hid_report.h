// The input reports of a USB mouse or tablet, as its report descriptor lays them out (USB HID 1.11).
#pragma once

#include <optional>

#include "platform/support/bytes.h"

namespace board {

struct PointerReport {
  // An absolute position runs from 0 to this over the whole screen.
  static constexpr int32_t kFullRange = 0xFFFF;

  bool IsAbsolute = false;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Wheel = 0;  // steps away from the user
  bool Left = false;
  bool Right = false;
  bool Middle = false;
};

struct HidField {
  uint8_t ReportId = 0;
  uint32_t FirstBit = 0;
  uint32_t Bits = 0;  // 0 when the device lacks the field
  int32_t Minimum = 0;
  int32_t Maximum = 0;
  bool IsRelative = false;
};

struct PointerLayout {
  HidField X, Y, Wheel, Left, Right, Middle;
};

// Nothing when the device is no mouse or tablet.
std::optional<PointerLayout> ParseReportDescriptor(ByteSpan descriptor);

// Nothing for a report about something else.
std::optional<PointerReport> ReadPointerReport(const PointerLayout& layout, ByteSpan report);

}  // namespace board
