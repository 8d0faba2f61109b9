#include "tools/common/files.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tools {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File Open(const std::string& path, const char* mode) {
  return {std::fopen(path.c_str(), mode), std::fclose};
}

}  // namespace

void Fail(const std::string& where, const std::string& message) {
  std::fprintf(stderr, "%s: error: %s\n", where.c_str(), message.c_str());
  std::_Exit(EXIT_FAILURE);
}

bool FileExists(const std::string& path) {
  return Open(path, "rb") != nullptr;
}

ByteVector ReadFile(const std::string& path) {
  const File file = Open(path, "rb");
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) Fail(path, "cannot be opened");
  ByteVector content(std::ftell(file.get()));
  const bool whole = std::fseek(file.get(), 0, SEEK_SET) == 0 &&
                     (content.empty() || std::fread(content.data(), content.size(), 1, file.get()) == 1);
  if (!whole) Fail(path, "cannot be read");
  return content;
}

std::string ReadTextFile(const std::string& path) {
  const ByteVector content = ReadFile(path);
  return {content.begin(), content.end()};
}

void WriteFile(const std::string& path, ByteSpan content) {
  if (FileExists(path) && SameBytes(ReadFile(path), content)) return;
  const File file = Open(path, "wb");
  const bool whole = file &&
                     (content.empty() || std::fwrite(content.data(), content.size(), 1, file.get()) == 1) &&
                     std::fflush(file.get()) == 0;
  if (!whole) Fail(path, "cannot be written");
}

void WriteTextFile(const std::string& path, const std::string& content) {
  WriteFile(path, BytesOfElements(content));
}

}  // namespace tools
