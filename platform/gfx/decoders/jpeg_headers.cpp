#include "platform/gfx/decoders/jpeg_headers.h"

#include <numeric>

namespace gfx {
namespace {

enum Marker : uint8_t {
  kBaselineFrame = 0xC0,
  kHuffmanTables = 0xC4,
  kStartOfImage = 0xD8,
  kStartOfScan = 0xDA,
  kQuantizationTables = 0xDB,
  kRestartInterval = 0xDD,
  kFirstApplication = 0xE0,
  kComment = 0xFE,
};

constexpr uint8_t kComponents = 3;

struct FrameComponent {
  uint8_t Id;
  uint8_t Sampling;
  uint8_t QuantizationTable;
};

bool ReadFrame(ByteReader& segment, JpegHeaders& headers) {
  constexpr uint8_t kSampleBits = 8;
  constexpr uint8_t kOneByOne = 0x11;
  constexpr uint8_t kTwoByTwo = 0x22;
  const auto bits = segment.Read<uint8_t>();
  headers.Height = segment.BigEndian<uint16_t>();
  headers.Width = segment.BigEndian<uint16_t>();
  const auto count = segment.Read<uint8_t>();
  const auto [luminance, blue, red] = segment.Read<std::array<FrameComponent, kComponents>>();
  headers.Subsampling = luminance.Sampling == kTwoByTwo ? 2 : 1;
  return bits == kSampleBits && count == kComponents && blue.Sampling == kOneByOne &&
         red.Sampling == kOneByOne && (luminance.Sampling == kOneByOne || luminance.Sampling == kTwoByTwo);
}

bool ReadQuantizationTables(ByteReader& segment, JpegHeaders& headers) {
  while (!segment.AtEnd()) {
    // The high half would ask for 16-bit factors.
    const auto number = segment.Read<uint8_t>();
    if (number >= headers.Tables.size() || !headers.Tables[number].Quantization.empty()) return false;
    headers.Tables[number].Quantization = segment.Bytes(kJpegBlockSize);
  }
  return true;
}

bool ReadHuffmanTables(ByteReader& segment, JpegHeaders& headers) {
  constexpr uint8_t kAcClass = 0x10;
  while (!segment.AtEnd()) {
    const auto selector = segment.Read<uint8_t>();
    const size_t number = selector & ~kAcClass;
    if (number >= headers.Tables.size()) return false;
    JpegHuffmanTable& table =
        (selector & kAcClass) != 0 ? headers.Tables[number].Ac : headers.Tables[number].Dc;
    if (!table.Counts.empty()) return false;
    table.Counts = segment.Bytes(kJpegLongestCode);
    table.Symbols = segment.Bytes(std::accumulate(table.Counts.begin(), table.Counts.end(), size_t{0}));
  }
  return true;
}

bool ReadSegment(uint8_t marker, ByteReader& segment, JpegHeaders& headers) {
  static constexpr char kJfifSignature[] = "JFIF";
  switch (marker) {
    case kBaselineFrame:
      return ReadFrame(segment, headers);
    case kQuantizationTables:
      return ReadQuantizationTables(segment, headers);
    case kHuffmanTables:
      return ReadHuffmanTables(segment, headers);
    case kRestartInterval:
      headers.RestartInterval = segment.BigEndian<uint16_t>();
      return true;
    case kStartOfScan:
      return segment.Read<uint8_t>() == kComponents;
    case kFirstApplication:
      headers.IsJfif |= SameBytes(ByteReader(segment).Bytes(sizeof(kJfifSignature)), BytesOf(kJfifSignature));
      return true;
    default:
      return IsJpegRestartMarker(marker) || (marker > kFirstApplication && marker <= kComment);
  }
}

bool IsComplete(const JpegHeaders& headers) {
  const auto is_loaded = [](const JpegTables& tables) {
    return !tables.Quantization.empty() && !tables.Dc.Counts.empty() && !tables.Ac.Counts.empty();
  };
  if (headers.Width == 0 || headers.Height == 0 || !std::ranges::all_of(headers.Tables, is_loaded))
    return false;
  // Each block takes at least two codes, so a forged size shows before any memory is spent on it.
  constexpr size_t kLeastUnitBits = 2 * kComponents;
  return headers.UnitsFor(headers.Width) * headers.UnitsFor(headers.Height) * kLeastUnitBits <=
         headers.Scan.size() * 8;
}

}  // namespace

std::optional<JpegHeaders> JpegParseHeaders(ByteSpan file) {
  ByteReader reader(file);
  if (reader.Read<uint8_t>() != kJpegMarkerPrefix || reader.Read<uint8_t>() != kStartOfImage)
    return std::nullopt;
  JpegHeaders headers;
  for (uint8_t marker = kStartOfImage; marker != kStartOfScan;) {
    if (reader.Read<uint8_t>() != kJpegMarkerPrefix) return std::nullopt;
    marker = reader.Read<uint8_t>();
    if (marker == kStartOfImage) continue;
    // The length counts itself.
    const size_t length = reader.BigEndian<uint16_t>();
    if (length < sizeof(uint16_t)) return std::nullopt;
    ByteReader segment(reader.Bytes(length - sizeof(uint16_t)));
    if (!ReadSegment(marker, segment, headers) || !segment.Ok()) return std::nullopt;
  }
  headers.Scan = reader.Rest();
  return IsComplete(headers) ? std::optional(headers) : std::nullopt;
}

}  // namespace gfx
