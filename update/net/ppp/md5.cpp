#include "update/net/ppp/md5.h"

#include <bit>

namespace {

using State = std::array<uint32_t, 4>;
using Block = std::array<uint32_t, 16>;

constexpr State kInitialState = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
constexpr uint8_t kEndMark = 0x80;

// 2^32 times |sin(step + 1)|.
constexpr uint32_t kSines[] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

// A round's step takes the block's word number (Stride * step + First) modulo 16.
struct Round {
  uint32_t (*Mix)(uint32_t b, uint32_t c, uint32_t d);
  uint8_t First;
  uint8_t Stride;
  uint8_t Rotations[4];
};

constexpr Round kRounds[] = {
    {[](auto b, auto c, auto d) { return (b & c) | (~b & d); }, 0, 1, {7, 12, 17, 22}},
    {[](auto b, auto c, auto d) { return (b & d) | (c & ~d); }, 1, 5, {5, 9, 14, 20}},
    {[](auto b, auto c, auto d) { return b ^ c ^ d; }, 5, 3, {4, 11, 16, 23}},
    {[](auto b, auto c, auto d) { return c ^ (b | ~d); }, 0, 7, {6, 10, 15, 21}},
};

void MD5_Transform(State& state, const Block& block) {
  State mixed = state;
  const uint32_t* sine = kSines;
  for (const Round& round : kRounds) {
    for (size_t step = 0; step < block.size(); ++step) {
      const auto [a, b, c, d] = mixed;
      const uint32_t sum =
          a + round.Mix(b, c, d) + *sine++ + block[(round.Stride * step + round.First) % block.size()];
      mixed = {d, b + std::rotl(sum, round.Rotations[step % std::size(round.Rotations)]), b, c};
    }
  }
  for (size_t i = 0; i < state.size(); ++i) state[i] += mixed[i];
}

}  // namespace

std::array<uint8_t, 16> MD5_Hash(ByteSpan data) {
  State state = kInitialState;
  ByteReader reader(data);
  while (reader.Remaining() >= sizeof(Block)) MD5_Transform(state, reader.Read<Block>());

  Block last{};
  const MutableByteSpan bytes = MutableBytesOf(last);
  const size_t rest = CopyBytes(bytes, reader.Rest());
  bytes[rest] = kEndMark;
  const uint64_t bit_count = data.size() * 8;
  if (rest >= bytes.size() - sizeof(bit_count)) {
    MD5_Transform(state, last);
    last = {};
  }
  CopyBytes(bytes.last(sizeof(bit_count)), BytesOf(bit_count));
  MD5_Transform(state, last);
  WipeBytes(bytes);
  return std::bit_cast<std::array<uint8_t, 16>>(state);
}
