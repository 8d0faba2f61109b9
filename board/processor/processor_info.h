// The processor's name, which is the machine's own, and its clocks, which follow the tuning settings.
#pragma once

#include <string>

#include "platform/protocols/cpu_memory_info.h"

namespace board {

void InstallProcessorInfo();

std::string ProcessorName();
const CPU_MEMORY_INFO_PROTOCOL& Clocks();

}  // namespace board
