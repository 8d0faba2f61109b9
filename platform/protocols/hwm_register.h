// The registers of the board's hardware-monitor chip, and those of them that control its three fans.
#pragma once

#include "platform/uefi/status.h"

// No member takes a `This` argument.
struct HWM_REGISTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6903637D-EDB3-4B98-A0C3-D4AC7E878BC3"_guid;

  void* Reserved[4];
  EFI_STATUS (*ReadRegister)(uint8_t Bank, uint8_t Register, uint8_t* Value);
  EFI_STATUS (*WriteRegister)(uint8_t Bank, uint8_t Register, uint8_t Value);
};
static_assert(offsetof(HWM_REGISTER_PROTOCOL, ReadRegister) == 4 * sizeof(void*));

// The CPU fan and the two chassis fans, in that order.
inline constexpr size_t kFanCount = 3;

// A register of the first fan, and the distance to the same register of the next.
struct FanRegister {
  uint8_t Bank;
  uint8_t First;
  uint8_t Stride;

  constexpr uint8_t Of(size_t fan) const { return static_cast<uint8_t>(First + fan * Stride); }
};

// A pulse on its top bit makes the chip take over a new curve.
inline constexpr FanRegister kFanLatch{0, 0x0A, 0};
// The top bit selects automatic control.
inline constexpr FanRegister kFanControl{0, 0x15, 1};
// The fan stops below this temperature.
inline constexpr FanRegister kFanStopTemperature{0, 0x60, 8};
inline constexpr FanRegister kFanStartTemperature{0, 0x61, 8};
inline constexpr FanRegister kFanFullSpeedTemperature{0, 0x62, 8};
inline constexpr FanRegister kFanStartDuty{0, 0x63, 8};
inline constexpr FanRegister kFanSlope{0, 0x64, 8};
inline constexpr FanRegister kFanHysteresis{0, 0x65, 8};
inline constexpr FanRegister kFanSecondTemperature{2, 0x10, 16};
// The top bit switches the second slope on; the others are its increase over the first.
inline constexpr FanRegister kFanSecondSlope{2, 0x11, 16};
inline constexpr FanRegister kFanSecondOffset{2, 0x13, 16};
inline constexpr FanRegister kFanThirdSlope{2, 0x15, 16};
inline constexpr FanRegister kFanFourthSlope{2, 0x19, 16};

inline constexpr uint8_t kFanRegisterTopBit = 0x80;
inline constexpr uint8_t kFanNeverStops = 0x80;
inline constexpr uint8_t kFanFullDuty = 255;
// A slope counts eighths of a duty step for each degree.
inline constexpr int kFanSlopeUnitsPerStep = 8;
inline constexpr uint8_t kFanSteepestSlope = 0x7F;
