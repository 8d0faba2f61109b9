// Builds and signs the reference board's ".CAP" files; board/update/capsule_format.h has the layout.
#pragma once

#include <string>

#include "platform/support/bytes.h"

namespace tools {

struct CapsuleContents {
  ByteVector Firmware;
  ByteVector Updater;
  ByteVector UpdaterSignature;
  std::string Model;
  std::string Version;
  std::string Date;
};

// `key_path` names a private RSA key in PEM form.
ByteVector Sign(ByteSpan data, const std::string& key_path);
ByteVector BuildCapsule(const CapsuleContents& contents, const std::string& key_path);

}  // namespace tools
