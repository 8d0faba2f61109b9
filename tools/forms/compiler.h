// The forms compiler: from one description of the board, everything that must agree about its settings.
#pragma once

#include <map>

#include "tools/forms/source_tree.h"
#include "tools/strings/string_table.h"

namespace tools {

// The output files by name. A fault in the description fails the build.
std::map<std::string, ByteVector> CompileForms(std::span<const SourceNode> blocks,
                                               const StringTable& strings);

}  // namespace tools
