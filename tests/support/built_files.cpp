#include "tests/support/built_files.h"

#include <filesystem>

#include "tools/common/files.h"

std::string BuildPath(const std::string& relative_path) {
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / relative_path;
}

std::string SourcePath(const std::string& relative_path) {
  return BuildPath("../../" + relative_path);
}

ByteVector ReadBuiltFile(const std::string& relative_path) {
  return tools::ReadFile(BuildPath(relative_path));
}
