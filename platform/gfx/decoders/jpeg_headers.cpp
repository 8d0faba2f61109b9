/*
 * Walks the marker segments from the start of the image to the scan's header and gathers what the
 * decoder needs. JpegParseHeaders cuts out each segment by its length and hands it to ReadSegment,
 * whose readers fill one shared JpegHeaders. Tables are kept as spans into the file, so the file
 * must outlive the result. Segments may refer to tables that come later, so IsRgb and IsComplete
 * judge the whole only after the loop.
 */
#include "platform/gfx/decoders/jpeg_headers.h"

#include <numeric>
#include <utility>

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
  kAdobeApplication = 0xEE,
  kComment = 0xFE,
};

bool ReadFrame(ByteReader& segment, JpegHeaders& headers) {
  constexpr uint8_t kSampleBits = 8;
  constexpr uint8_t kOneByOne = 0x11;
  constexpr uint8_t kTwoByTwo = 0x22;
  const auto bits = segment.Read<uint8_t>();
  headers.Height = segment.BigEndian<uint16_t>();
  headers.Width = segment.BigEndian<uint16_t>();
  // Sizes of zero pass here and are refused by IsComplete.
  if (bits != kSampleBits || segment.Read<uint8_t>() != kJpegComponents) return false;
  std::array<uint8_t, kJpegComponents> samplings{};
  for (size_t i = 0; i < kJpegComponents; ++i) {
    JpegComponent& component = headers.Components[i];
    component.Id = segment.Read<uint8_t>();
    samplings[i] = segment.Read<uint8_t>();
    component.QuantizationTable = segment.Read<uint8_t>();
    // Checked here because IsComplete uses the number as an index without a test of its own.
    if (component.QuantizationTable >= kJpegTableSlots) return false;
  }
  const auto [luminance, blue, red] = samplings;
  headers.Subsampling = luminance == kTwoByTwo ? 2 : 1;
  headers.Components[0].Blocks = headers.Subsampling;
  // Luminance of 0x22 with differences of 0x11 is 4:2:0, a unit of 16 by 16 pixels; 0x11
  // throughout is 4:4:4, a unit of 8 by 8. Other samplings, such as 0x21, are refused.
  return blue == kOneByOne && red == kOneByOne && (luminance == kOneByOne || luminance == kTwoByTwo);
}

// A later table of the same number takes the place of an earlier one.
bool ReadQuantizationTables(ByteReader& segment, JpegHeaders& headers) {
  while (!segment.AtEnd()) {
    // The high half would ask for 16-bit factors.
    const auto number = segment.Read<uint8_t>();
    if (number >= kJpegTableSlots) return false;
    headers.Quantization[number] = segment.Bytes(kJpegBlockSize);
  }
  return true;
}

bool ReadHuffmanTables(ByteReader& segment, JpegHeaders& headers) {
  constexpr uint8_t kDcClass = 0, kAcClass = 1;
  while (!segment.AtEnd()) {
    const auto selector = segment.Read<uint8_t>();
    const uint8_t kind = HighHalf(selector);
    const uint8_t number = LowHalf(selector);
    if ((kind != kDcClass && kind != kAcClass) || number >= kJpegTableSlots) return false;
    // A selector of 0x11 means class 1, number 1: Ac[1].
    JpegHuffmanTable& table = (kind == kAcClass ? headers.Ac : headers.Dc)[number];
    table.Counts = segment.Bytes(kJpegLongestCode);
    // The sum starts as a size_t because sixteen counts can reach 4080. Whether the counts form a
    // possible code is tested in JpegHuffmanDecoder::Build, not here.
    table.Symbols = segment.Bytes(std::accumulate(table.Counts.begin(), table.Counts.end(), size_t{0}));
  }
  return true;
}

// The scan names the frame's components by their ids, in an order of its own.
bool ReadScan(ByteReader& segment, JpegHeaders& headers) {
  constexpr uint8_t kFirstCoefficient = 0, kLastCoefficient = kJpegBlockSize - 1;
  if (segment.Read<uint8_t>() != kJpegComponents) return false;
  std::array<bool, kJpegComponents> named{};
  for (uint8_t& index : headers.ScanOrder) {
    const auto id = segment.Read<uint8_t>();
    const auto tables = segment.Read<uint8_t>();
    const auto* component = std::ranges::find(headers.Components, id, &JpegComponent::Id);
    index = static_cast<uint8_t>(component - headers.Components.begin());
    // The test for an unknown id must come first, as the index is then past the end of `named`.
    // With repeats refused, three entries name each component once. For frame ids 1, 2, 3, a scan
    // of 2, 1, 3 gives the order 1, 0, 2.
    if (component == headers.Components.end() || std::exchange(named[index], true)) return false;
    // Four bits can hold up to 15; IsComplete checks the range.
    headers.Components[index].DcTable = HighHalf(tables);
    headers.Components[index].AcTable = LowHalf(tables);
  }
  // A baseline scan carries all coefficients at full precision.
  const auto first = segment.Read<uint8_t>();
  const auto last = segment.Read<uint8_t>();
  const auto approximation = segment.Read<uint8_t>();
  return first == kFirstCoefficient && last == kLastCoefficient && approximation == 0;
}

// Adobe's segment names the transform of the colours: 0 for none, 1 for YCbCr. Another program's segment
// of that number is only data.
void ReadAdobeSegment(ByteReader segment, JpegHeaders& headers) {
  // The reader is a copy, so a segment too short for these fields does not fail the file.
  static constexpr char kAdobeSignature[] = "Adobe";
  // Packed, because Version starts at the odd offset 5. The signature is compared without its
  // closing zero.
  struct [[gnu::packed]] AdobeFields {
    char Signature[sizeof(kAdobeSignature) - 1];
    uint16_t Version;
    uint16_t Flags[2];
    uint8_t Transform;
  };
  static_assert(sizeof(AdobeFields) == 12);
  const auto fields = segment.Read<AdobeFields>();
  if (segment.Ok() &&
      SameBytes(BytesOf(fields.Signature), BytesOf(kAdobeSignature).first(sizeof(fields.Signature))))
    headers.ColorTransform = fields.Transform;
}

// Without Adobe's word, the names of the components tell.
bool IsRgb(const JpegHeaders& headers) {
  constexpr uint8_t kUntransformed = 0;
  // Adobe's word wins over the names: components called R, G and B with a transform of 1 are still
  // YCbCr.
  if (headers.ColorTransform) return *headers.ColorTransform == kUntransformed;
  const auto [first, second, third] = headers.Components;
  return first.Id == 'R' && second.Id == 'G' && third.Id == 'B';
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
      return ReadScan(segment, headers);
    case kFirstApplication:
      // A copy is read, so a short segment does no harm, and |= keeps a later segment of another
      // kind from clearing the flag. The signature includes its closing zero.
      headers.IsJfif |= SameBytes(ByteReader(segment).Bytes(sizeof(kJfifSignature)), BytesOf(kJfifSignature));
      return true;
    case kAdobeApplication:
      ReadAdobeSegment(segment, headers);
      return true;
    default:
      // Other application segments and comments are skipped. Frames of other kinds, such as the
      // progressive 0xC2, end up here and are refused.
      return IsJpegRestartMarker(marker) || (marker > kFirstApplication && marker <= kComment);
  }
}

bool IsComplete(const JpegHeaders& headers) {
  const auto is_loaded = [&headers](const JpegComponent& component) {
    // The ranges are tested before the numbers serve as indexes. An empty span means that the
    // table was never defined.
    return component.DcTable < kJpegTableSlots && component.AcTable < kJpegTableSlots &&
           !headers.Quantization[component.QuantizationTable].empty() &&
           !headers.Dc[component.DcTable].Counts.empty() && !headers.Ac[component.AcTable].Counts.empty();
  };
  // Zero must be ruled out before UnitsFor, which subtracts 1 from an unsigned number.
  if (headers.Width == 0 || headers.Height == 0 || !std::ranges::all_of(headers.Components, is_loaded))
    return false;
  // Each block takes at least two codes, so a forged size shows before any memory is spent on it.
  const size_t unit_blocks = size_t{headers.Subsampling} * headers.Subsampling + kJpegComponents - 1;
  // A code has at least one bit. For 100 by 50 pixels at 4:2:0, 7 * 4 units of 6 blocks need 336
  // bits, so a scan under 42 bytes is refused.
  return headers.UnitsFor(headers.Width) * headers.UnitsFor(headers.Height) * unit_blocks * 2 <=
         headers.Scan.size() * 8;
}

}  // namespace

std::optional<JpegHeaders> JpegParseHeaders(ByteSpan file) {
  ByteReader reader(file);
  if (reader.Read<uint8_t>() != kJpegMarkerPrefix || reader.Read<uint8_t>() != kStartOfImage)
    return std::nullopt;
  JpegHeaders headers;
  bool has_frame = false;
  for (uint8_t marker = kStartOfImage; marker != kStartOfScan;) {
    if (reader.Read<uint8_t>() != kJpegMarkerPrefix) return std::nullopt;
    // Any number of fill bytes may stand in front of a marker.
    do {
      marker = reader.Read<uint8_t>();
    } while (marker == kJpegMarkerPrefix && reader.Ok());
    // This marker has no length field, so a repeated one is passed over before a length is read.
    if (marker == kStartOfImage) continue;
    // The length counts itself.
    const size_t length = reader.BigEndian<uint16_t>();
    // Below 2 the subtraction in the next line would wrap around. Exactly 2 is an empty segment.
    if (length < sizeof(uint16_t)) return std::nullopt;
    ByteReader segment(reader.Bytes(length - sizeof(uint16_t)));
    // The scan's header names the frame's components, so the frame comes first, and only once.
    if (marker == kBaselineFrame && std::exchange(has_frame, true)) return std::nullopt;
    if (marker == kStartOfScan && !has_frame) return std::nullopt;
    // The readers do not test each read; a segment that ended too early shows in Ok() here.
    if (!ReadSegment(marker, segment, headers) || !segment.Ok()) return std::nullopt;
  }
  headers.Scan = reader.Rest();
  // Set only now, because Adobe's segment may follow the frame.
  headers.IsRgb = IsRgb(headers);
  return IsComplete(headers) ? std::optional(headers) : std::nullopt;
}

}  // namespace gfx
