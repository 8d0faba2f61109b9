// Picture files, through the decoders of the setup and those of the POST screen.
#include <zlib.h>

#include "platform/gfx/blt_image.h"
#include "platform/gfx/decoders/image_decoder.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/sample_pictures.h"

namespace {

Inputs Samples(std::initializer_list<const char*> names) {
  Inputs samples;
  for (const char* name : names) samples.push_back(SamplePicture(name));
  return samples;
}

// Both decoders get the same bytes, and their results are dropped: a run looks only for crashes
// and sanitizer reports.
void RunBmp(ByteSpan file) {
  gfx::DecodeBmp(file);
  BltImage image;
  ConvertBmpToBltBuffer(file, image);
}

void RunJpeg(ByteSpan file) {
  gfx::DecodeJfif(file);
  BltImage image;
  ConvertJpegToBltBuffer(file, image);
}

// Without this, a mutation would never get past its chunk's checksum.
ByteVector WithRightChecksums(ByteSpan png) {
  // The signature is no chunk and has no checksum, so it is copied as it stands.
  constexpr size_t kSignatureSize = 8;
  ByteReader reader(png);
  ByteWriter mended;
  mended.Bytes(reader.Bytes(kSignatureSize));
  while (!reader.AtEnd()) {
    const auto length = reader.BigEndian<uint32_t>();
    // Type and data are read as one piece because the checksum covers both, but not the length. A
    // chunk of length 13 thus gives 17 bytes.
    const ByteSpan type_and_data = reader.Bytes(sizeof(uint32_t) + size_t{length});
    reader.Skip(sizeof(uint32_t));
    // A chunk that runs past the end leaves the whole input as it was, so the decoder gets to see
    // truncated files too.
    if (!reader.Ok()) return ToVector(png);
    mended.BigEndian(length)
        .Bytes(type_and_data)
        .BigEndian<uint32_t>(crc32(0, type_and_data.data(), type_and_data.size()));
  }
  return mended.Take();
}

const FuzzTargetRegistration kBmp(
    "bmp", [] { return Samples({"mono.bmp", "color8.bmp", "color24.bmp", "color32.bmp"}); }, RunBmp);
const FuzzTargetRegistration kJpeg(
    "jpeg",
    [] { return Samples({"420.jpg", "422.jpg", "444.jpg", "grey.jpg", "restarts.jpg", "progressive.jpg"}); },
    RunJpeg);
// Only the PNG samples need mending before they are decoded.
const FuzzTargetRegistration kPng(
    "png",
    [] { return Samples({"mono.png", "color8.png", "color24.png", "color32.png", "translucent.png"}); },
    [](ByteSpan file) { gfx::DecodePng(WithRightChecksums(file)); });

}  // namespace
