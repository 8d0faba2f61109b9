// Files and failure, for the programs that build the firmware.
#pragma once

#include <string>

#include "platform/support/bytes.h"

namespace tools {

// Prints "where: error: message" and ends the program, which fails the build.
[[noreturn]] void Fail(const std::string& where, const std::string& message);

bool FileExists(const std::string& path);
ByteVector ReadFile(const std::string& path);
std::string ReadTextFile(const std::string& path);

// A file that already has this content is left alone, so that what depends on it is not rebuilt.
void WriteFile(const std::string& path, ByteSpan content);
void WriteTextFile(const std::string& path, const std::string& content);

}  // namespace tools
