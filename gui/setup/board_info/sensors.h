// The board's readings as numbers.
#pragma once

#include "platform/uefi/base.h"

enum class BoardSensor : uint32_t {
  CpuMegahertz = 0,
  BusTenthsOfMegahertz = 1,
  RatioThousandths = 2,
  CoreMillivolts = 3,
  CpuDegrees = 4,
  BoardDegrees = 5,
  MemoryMegahertz = 7,
  DramMillivolts = 8,
  MemoryMegabytes = 10,
  Rail12vMillivolts = 11,
  Rail5vMillivolts = 12,
  Rail3v3Millivolts = 13,
  CpuFanRpm = 14,
  Chassis1FanRpm = 15,
  Chassis2FanRpm = 16,
  // Headers that only larger boards have.
  Chassis3FanRpm = 17,
  Chassis4FanRpm = 18,
  SecondCpuFanRpm = 19,
};

// 0 when the board cannot tell.
uint32_t GetBoardSensorValue(BoardSensor sensor);
uint32_t ReadRegulatorMillivolts(const EFI_GUID& protocol);
