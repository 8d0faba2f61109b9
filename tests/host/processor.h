// What stands in for the processor's own instructions: registers are plain storage, and the time-stamp
// counter counts the test clock's nanoseconds.
#pragma once

#include <map>
#include <string>

#include "platform/protocols/chipset.h"

namespace host {

// By leaf; all zero unless a test says otherwise.
std::map<uint32_t, CPUID_RESULT>& CpuidLeaves();

// All that was written to the debug port: the board's log.
std::string& DebugLog();

}  // namespace host
