#include "update/net/download/inflate.h"

#include <memory>
#include <utility>

#include "update/net/download/huffman.h"

namespace {

using enum InflateResult;

enum class BlockType { Stored, Fixed, Dynamic };

constexpr uint32_t kEndOfBlock = 256;
constexpr uint32_t kFirstLengthSymbol = 257;
constexpr size_t kMostLiteralCodes = 286;
constexpr size_t kMostDistanceCodes = 30;

// A symbol stands for its base plus a number of that many further bits.
struct Range {
  uint16_t Base;
  uint8_t ExtraBits;
};

// Ranges follow one another, and grow by a bit after each group but the first.
template <size_t kCount>
consteval std::array<Range, kCount> MakeRanges(uint16_t base, size_t group_size) {
  std::array<Range, kCount> ranges{};
  for (size_t i = 0; i < kCount; ++i) {
    ranges[i] = {base, static_cast<uint8_t>(i < group_size ? 0 : i / group_size - 1)};
    base += 1 << ranges[i].ExtraBits;
  }
  return ranges;
}

constexpr auto kDistances = MakeRanges<kMostDistanceCodes>(1, 2);
constexpr auto kLengths = [] {
  constexpr uint16_t kShortestMatch = 3;
  constexpr uint16_t kLongestMatch = 258;
  auto lengths = MakeRanges<kMostLiteralCodes - kFirstLengthSymbol>(kShortestMatch, 4);
  lengths.back() = {kLongestMatch, 0};
  return lengths;
}();

// The code-length symbols from 16 on: the previous length, a few zeros, many zeros.
constexpr uint32_t kRepeatPrevious = 16;
constexpr Range kRepeats[] = {{3, 2}, {3, 3}, {11, 7}};
constexpr uint8_t kCodeLengthOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr Range kLiteralCodeCount{257, 5};
constexpr Range kDistanceCodeCount{1, 5};
constexpr Range kCodeLengthCount{4, 4};
constexpr unsigned kCodeLengthBits = 3;

[[gnu::always_inline]] inline uint32_t TakeValue(BitReader& reader, Range range) {
  return range.Base + reader.Take(range.ExtraBits);
}

// The source may overlap the copy, and then repeats.
[[gnu::always_inline]] inline void CopyMatch(uint8_t* to, size_t distance, size_t length) {
  constexpr size_t kWord = sizeof(uint64_t);
  const uint8_t* from = to - distance;
  if (distance == 1) {
    std::memset(to, *from, length);
    return;
  }
  if (distance >= kWord) {
    for (; length >= kWord; length -= kWord, to += kWord, from += kWord) __builtin_memcpy(to, from, kWord);
  }
  while (length-- > 0) *to++ = *from++;
}

bool IsUsable(HuffmanCode::Shape shape) {
  return shape == HuffmanCode::Shape::Complete || shape == HuffmanCode::Shape::Sparse;
}

class Inflater {
 public:
  Inflater(MutableByteSpan output, ByteSpan input) : output_(output), input_(input), reader_(input) {}

  size_t Written() const { return written_; }
  size_t Consumed() const { return reader_.BytesConsumed(); }

  InflateResult Run() {
    for (bool last = false; !last;) {
      reader_.Refill();
      last = reader_.Take(1) != 0;
      const InflateResult result = DecodeBlock(static_cast<BlockType>(reader_.Take(2)));
      // Whatever was made of the zeros behind the input means nothing.
      if (reader_.Overran()) return InputEnded;
      if (result != Done) return result;
    }
    return Done;
  }

 private:
  InflateResult DecodeBlock(BlockType type) {
    switch (type) {
      case BlockType::Stored:
        return CopyStoredBlock();
      case BlockType::Fixed:
        UseFixedCodes();
        return DecodeSymbols();
      case BlockType::Dynamic:
        const InflateResult result = ReadDynamicCodes();
        return result == Done ? DecodeSymbols() : result;
    }
    return BadBlockType;
  }

  InflateResult CopyStoredBlock() {
    ByteReader block(input_);
    block.Seek(reader_.BytesConsumed());
    const auto length = block.Read<uint16_t>();
    const auto complement = block.Read<uint16_t>();
    if (!block.Ok()) return InputEnded;
    reader_.Seek(block.Position());
    if (length != static_cast<uint16_t>(~complement)) return BadStoredLength;
    const ByteSpan bytes = block.Bytes(length);
    if (!block.Ok()) return InputEnded;
    if (length > output_.size() - written_) return OutputFull;
    written_ += CopyBytes(output_.subspan(written_), bytes);
    reader_.Seek(block.Position());
    return Done;
  }

  void UseFixedCodes() {
    if (std::exchange(has_fixed_codes_, true)) return;
    literals_.Build(ByteWriter().Fill(144, 8).Fill(112, 9).Fill(24, 7).Fill(8, 8).View());
    distances_.Build(ByteWriter().Fill(32, 5).View());
  }

  InflateResult ReadDynamicCodes() {
    has_fixed_codes_ = false;
    const size_t literal_count = TakeValue(reader_, kLiteralCodeCount);
    const size_t distance_count = TakeValue(reader_, kDistanceCodeCount);
    const size_t code_length_count = TakeValue(reader_, kCodeLengthCount);
    if (literal_count > kMostLiteralCodes || distance_count > kMostDistanceCodes) return TooManyCodes;

    std::array<uint8_t, std::size(kCodeLengthOrder)> code_lengths{};
    for (size_t i = 0; i < code_length_count; ++i) {
      reader_.Refill();
      code_lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(reader_.Take(kCodeLengthBits));
    }
    if (code_lengths_.Build(code_lengths) != HuffmanCode::Shape::Complete) return IncompleteCodeLengthCode;

    std::array<uint8_t, kMostLiteralCodes + kMostDistanceCodes> storage{};
    const MutableByteSpan lengths = MutableByteSpan(storage).first(literal_count + distance_count);
    if (const InflateResult result = ReadLengths(lengths); result != Done) return result;
    if (lengths[kEndOfBlock] == 0 || !IsUsable(literals_.Build(lengths.first(literal_count))))
      return BadLiteralLengths;
    return IsUsable(distances_.Build(lengths.last(distance_count))) ? Done : BadDistanceLengths;
  }

  InflateResult ReadLengths(MutableByteSpan lengths) {
    for (size_t filled = 0; filled < lengths.size();) {
      reader_.Refill();
      const uint32_t symbol = code_lengths_.Decode(reader_);
      if (symbol < kRepeatPrevious) {
        lengths[filled++] = static_cast<uint8_t>(symbol);
        continue;
      }
      if (symbol == kRepeatPrevious && filled == 0) return RepeatWithoutLength;
      const size_t count = TakeValue(reader_, kRepeats[symbol - kRepeatPrevious]);
      if (count > lengths.size() - filled) return RepeatTooLong;
      std::ranges::fill(lengths.subspan(filled, count), symbol == kRepeatPrevious ? lengths[filled - 1] : 0);
      filled += count;
    }
    return Done;
  }

  // Works on copies, which the compiler can keep in registers although bytes are being stored.
  InflateResult DecodeSymbols() {
    BitReader reader = reader_;
    size_t written = written_;
    const InflateResult result = DecodeSymbols(reader, output_, written);
    reader_ = reader;
    written_ = written;
    return result;
  }

  [[gnu::always_inline]] InflateResult DecodeSymbols(BitReader& reader, MutableByteSpan output,
                                                     size_t& written) const {
    while (!reader.Overran()) {
      reader.Refill();
      const uint32_t symbol = literals_.Decode(reader);
      if (symbol < kEndOfBlock) {
        if (written == output.size()) return OutputFull;
        output[written++] = static_cast<uint8_t>(symbol);
        continue;
      }
      if (symbol == kEndOfBlock) return Done;
      if (symbol >= kMostLiteralCodes) return BadSymbol;
      const size_t length = TakeValue(reader, kLengths[symbol - kFirstLengthSymbol]);
      const uint32_t distance_symbol = distances_.Decode(reader);
      if (distance_symbol >= kMostDistanceCodes) return BadSymbol;
      const size_t distance = TakeValue(reader, kDistances[distance_symbol]);
      if (distance > written) return DistanceTooFar;
      if (length > output.size() - written) return OutputFull;
      CopyMatch(output.data() + written, distance, length);
      written += length;
    }
    return InputEnded;
  }

  MutableByteSpan output_;
  ByteSpan input_;
  BitReader reader_;
  size_t written_ = 0;
  bool has_fixed_codes_ = false;
  HuffmanCode code_lengths_;
  HuffmanCode literals_;
  HuffmanCode distances_;
};

}  // namespace

InflateResult puff(MutableByteSpan& destination, ByteSpan& source) {
  // The tables are too large for the firmware's stack.
  const auto inflater = std::make_unique<Inflater>(destination, source);
  const InflateResult result = inflater->Run();
  if (result != OutputFull && result != InputEnded) {
    destination = destination.first(inflater->Written());
    source = source.first(inflater->Consumed());
  }
  return result;
}
