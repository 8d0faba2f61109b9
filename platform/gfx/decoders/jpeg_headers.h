// The segments in front of the scan of a baseline colour JPEG file (ITU-T T.81, annex B).
#pragma once

#include <array>
#include <optional>

#include "platform/support/bytes.h"

namespace gfx {

inline constexpr size_t kJpegBlockSide = 8;
inline constexpr size_t kJpegBlockSize = kJpegBlockSide * kJpegBlockSide;
inline constexpr size_t kJpegLongestCode = 16;
// Of each kind: quantisation, DC and AC tables.
inline constexpr size_t kJpegTableSlots = 4;
inline constexpr size_t kJpegComponents = 3;

inline constexpr uint8_t kJpegMarkerPrefix = 0xFF;

// Both halves of a byte that holds two numbers of four bits: table classes and numbers, samplings, and the
// zero runs and value sizes of the coded coefficients.
constexpr uint8_t HighHalf(uint8_t byte) {
  return byte >> 4;
}
constexpr uint8_t LowHalf(uint8_t byte) {
  return byte & 0x0F;
}

constexpr bool IsJpegRestartMarker(uint8_t marker) {
  return marker >= 0xD0 && marker <= 0xD7;
}

// The codes are canonical: those of one length count up, in the order of their symbols.
struct JpegHuffmanTable {
  ByteSpan Counts;   // of the codes of each length from 1 to 16
  ByteSpan Symbols;  // as many as there are codes
};

struct JpegComponent {
  uint8_t Id = 0;
  // Blocks along each side of a unit: 2 for a subsampled luminance, else 1.
  uint8_t Blocks = 1;
  uint8_t QuantizationTable = 0;
  uint8_t DcTable = 0;
  uint8_t AcTable = 0;
};

// The spans point into the file.
struct JpegHeaders {
  uint16_t Width = 0;
  uint16_t Height = 0;
  // The luminance blocks along each side of a unit that has one block of each colour difference: 1 or 2.
  uint8_t Subsampling = 0;
  bool IsJfif = false;
  // From Adobe's segment, where there is one: 0 for red, green and blue, 1 for YCbCr.
  std::optional<uint8_t> ColorTransform;
  // Red, green and blue themselves, as Adobe's segment says or, without one, as the components' names
  // 'R', 'G' and 'B' say.
  bool IsRgb = false;
  // Units from one restart marker to the next; 0 for none.
  uint16_t RestartInterval = 0;
  // In the frame's order, which is that of their colours: luminance, blue and red difference, or red,
  // green and blue.
  std::array<JpegComponent, kJpegComponents> Components;
  // Indexes into Components, in the order in which the scan interleaves their blocks.
  std::array<uint8_t, kJpegComponents> ScanOrder{};
  std::array<ByteSpan, kJpegTableSlots> Quantization;  // 64 factors each, in zigzag order
  std::array<JpegHuffmanTable, kJpegTableSlots> Dc;
  std::array<JpegHuffmanTable, kJpegTableSlots> Ac;
  ByteSpan Scan;

  // The units that it takes to cover so many pixels.
  size_t UnitsFor(size_t pixels) const { return (pixels - 1) / (Subsampling * kJpegBlockSide) + 1; }
};

// Nothing for a file that is damaged or that JpegDecodeScan cannot decode.
std::optional<JpegHeaders> JpegParseHeaders(ByteSpan file);

}  // namespace gfx
