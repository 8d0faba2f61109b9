// What tests can see of the machine's events.
#pragma once

#include <cstddef>

namespace host {

size_t OpenEvents();

}  // namespace host
