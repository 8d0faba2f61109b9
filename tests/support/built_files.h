// Files of the build folder and of the repository, for tests.
#pragma once

#include <string>

#include "platform/support/bytes.h"

// The build folder that holds the running test program.
std::string BuildPath(const std::string& relative_path);
std::string SourcePath(const std::string& relative_path);

ByteVector ReadBuiltFile(const std::string& relative_path);
