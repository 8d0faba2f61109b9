// The board's readings as the texts of Quick mode and the monitor column. A text may begin with one of the
// text view's colour codes.
#pragma once

#include <optional>
#include <string>

#include "platform/protocols/cpu_memory_info.h"

inline constexpr std::u16string_view kNormalColorCode = u"\x1b[;37;m";
inline constexpr std::u16string_view kWarningColorCode = u"\x1b[;42;m";
inline constexpr std::u16string_view kListValueColorCode = u"\x1b[;45;m";

enum class MainPageValue : uint32_t {
  BoardAndVersion = 0,
  CpuName = 1,
  CpuFrequency = 2,
  BusFrequency = 3,
  Ratio = 4,
  CoreVoltage = 5,
  CpuTemperature = 6,
  BoardTemperature = 7,
  MemorySummary = 8,
  MemoryFrequency = 9,
  DramVoltage = 10,
  // Of a second regulator, which this board lacks.
  SecondDramVoltage = 11,
  MemoryCapacity = 12,
  Rail3v3 = 13,
  Rail5v = 14,
  Rail12v = 15,
  CpuFan = 16,
  Chassis1Fan = 17,
  Chassis2Fan = 18,
  SecondCpuFan = 21,
};

struct MainPageText {
  std::u16string Text;
  // For a fan.
  uint32_t Rpm = 0;
};

// Nothing while the board's settings are not in setup's cache.
std::optional<MainPageText> GetMainPageValueText(MainPageValue value);

// "DIMM_A1: " and the module. `slot` is below kDimmCount.
std::u16string GetDimmInfoText(size_t slot);
