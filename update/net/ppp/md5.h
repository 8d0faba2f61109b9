// The MD5 digest (RFC 1321), which CHAP prescribes.
#pragma once

#include <array>

#include "platform/support/bytes.h"

std::array<uint8_t, 16> MD5_Hash(ByteSpan data);
