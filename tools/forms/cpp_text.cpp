#include "tools/forms/cpp_text.h"

#include <cstdio>

namespace tools {

std::string HeaderOpening(const std::string& include) {
  return "// Generated from resources/forms.\n#pragma once\n\n#include \"" + include + "\"\n\n";
}

std::string GuidLiteral(const EFI_GUID& guid) {
  char text[sizeof("\"00000000-0000-0000-0000-000000000000\"_guid")];
  const uint8_t* tail = guid.Data4;
  std::snprintf(text, sizeof(text), "\"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X\"_guid", guid.Data1,
                guid.Data2, guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6],
                tail[7]);
  return text;
}

std::string Constant(const std::string& type, const std::string& name, const std::string& value) {
  return "inline constexpr " + type + " " + name + " = " + value + ";\n";
}

std::string ByteArray(const std::string& name, ByteSpan bytes) {
  constexpr size_t kBytesInLine = 24;
  std::string list;
  for (size_t i = 0; i < bytes.size(); ++i)
    list += (i % kBytesInLine == 0 ? "\n  " : " ") + std::to_string(bytes[i]) + ",";
  return Constant("uint8_t", name + "[]", "{" + list + "\n}");
}

}  // namespace tools
