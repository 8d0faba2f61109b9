// The header through which code reads the board's variables: a packed record for each, and the named values.
#pragma once

#include "tools/forms/storage.h"

namespace tools {

std::string VariablesHeader(const Storage& storage);

}  // namespace tools
