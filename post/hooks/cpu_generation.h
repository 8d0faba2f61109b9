// Which generation of processor sits in the board's socket.
#pragma once

#include <cstdint>

enum class CpuGeneration : uint8_t { First = 1, Second, Third, Fourth, Fifth, Unknown = 255 };

CpuGeneration GetCpuGeneration();
