// The text that describes a firmware volume. Indentation nests; paths are relative to the working folder.
//
//   driver GUID             a file that the dispatcher starts
//   data GUID               a file that is only read
//   include PATH            the files of another manifest
//
// and, below a file, its sections:
//
//   name "Text"             for tools that list the volume
//   needs GUID              a protocol that the driver waits for
//   image PATH              the PE image
//   raw PATH
//   freeform GUID PATH
#pragma once

#include <string>

#include "platform/support/bytes.h"

namespace tools {

struct ManifestOptions {
  bool WithoutImages = false;
};

ByteVector PackVolume(const std::string& manifest_path, const ManifestOptions& options);

}  // namespace tools
