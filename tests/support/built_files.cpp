#include "tests/support/built_files.h"

#include <filesystem>

#include "tests/host/machine.h"
#include "tools/common/files.h"

// Without exceptions: a forked child that threw would go on to run the tests after its own.
std::string BuildPath(const std::string& relative_path) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
  if (error) host::Violation("the test program is gone: it was built again while it ran");
  return program.parent_path().parent_path() / relative_path;
}

std::string SourcePath(const std::string& relative_path) {
  return BuildPath("../../" + relative_path);
}

ByteVector ReadBuiltFile(const std::string& relative_path) {
  return tools::ReadFile(BuildPath(relative_path));
}
