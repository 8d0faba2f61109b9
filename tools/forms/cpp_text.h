// Pieces of C++ source for the generated headers.
#pragma once

#include <string>

#include "platform/support/bytes.h"
#include "platform/uefi/base.h"

namespace tools {

// The opening lines of a generated header that includes one file.
std::string HeaderOpening(const std::string& include);

std::string GuidLiteral(const EFI_GUID& guid);
std::string Constant(const std::string& type, const std::string& name, const std::string& value);
std::string ByteArray(const std::string& name, ByteSpan bytes);

}  // namespace tools
