// The content of a new board's flash chip: the same firmware in both slots, the first one active, and both
// copies of the record.
#pragma once

#include <string>

#include "platform/support/bytes.h"

namespace tools {

ByteVector FactoryFlash(ByteSpan volume, const std::string& version);

}  // namespace tools
