// Makes the content of a new board's flash chip.
#include "tools/common/files.h"
#include "tools/flash/flash_image.h"

int main(int argc, char** argv) {
  enum { kOutput = 1, kVolume, kVersion, kArgumentCount };
  if (argc != kArgumentCount) tools::Fail("usage", "flash_tool OUTPUT VOLUME VERSION");
  tools::WriteFile(argv[kOutput], tools::FactoryFlash(tools::ReadFile(argv[kVolume]), argv[kVersion]));
}
