// Device paths as compact text, for a driver that has no name.
#pragma once

#include <string>

#include "platform/support/bytes.h"

// At most 511 characters.
std::u16string DevicePathToText(ByteSpan path);
