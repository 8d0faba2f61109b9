// The capsule packer.
#include "tools/capsule/capsule_builder.h"
#include "tools/common/files.h"

int main(int argc, char** argv) {
  enum { kOutput = 1, kVolume, kUpdater, kKey, kModel, kVersion, kDate, kArgumentCount };
  if (argc != kArgumentCount)
    tools::Fail("usage", "capsule_tool OUTPUT VOLUME UPDATER KEY MODEL VERSION DATE");
  const ByteVector updater = tools::ReadFile(argv[kUpdater]);
  const tools::CapsuleContents contents{tools::ReadFile(argv[kVolume]),
                                        updater,
                                        tools::Sign(updater, argv[kKey]),
                                        argv[kModel],
                                        argv[kVersion],
                                        argv[kDate]};
  tools::WriteFile(argv[kOutput], tools::BuildCapsule(contents, argv[kKey]));
}
