// Small pictures that other programs wrote; tests/platform/gfx/samples/make_samples.py says what they show.
#pragma once

#include "tests/support/built_files.h"
#include "tools/common/files.h"

inline ByteVector SamplePicture(const std::string& name) {
  return tools::ReadFile(SourcePath("tests/platform/gfx/samples/" + name));
}
