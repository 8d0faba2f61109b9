// The volume packer.
#include "tools/common/files.h"
#include "tools/volume/manifest.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() < 2) tools::Fail("usage", "volume_tool MANIFEST OUTPUT [--without-images]");
  const tools::ManifestOptions options{.WithoutImages = arguments.back() == "--without-images"};
  tools::WriteFile(arguments[1], tools::PackVolume(arguments[0], options));
}
