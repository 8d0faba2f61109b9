// Identifiers and magic numbers that differ from one attempt to the next. Not fit for secrets.
#pragma once

#include <cstdint>

uint32_t NET_Random();
