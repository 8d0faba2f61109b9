// Prints how many times as long as zlib our decoder takes to inflate a file. Each gets the best of its runs.
#include <zlib.h>

#include <chrono>
#include <cstdio>

#include "tools/common/files.h"
#include "update/net/download/inflate.h"

namespace {

template <typename Inflate>
double BestSeconds(const ByteVector& original, Inflate inflate) {
  constexpr int kRuns = 30;
  std::chrono::duration<double> best = std::chrono::hours(1);
  for (int run = 0; run < kRuns; ++run) {
    ByteVector output(original.size());
    const auto start = std::chrono::steady_clock::now();
    inflate(output);
    best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
    if (output != original) tools::Fail("inflate", "wrong output");
  }
  return best.count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) tools::Fail("usage", "inflate_bench FILE");
  const ByteVector original = tools::ReadFile(argv[1]);
  uLongf size = compressBound(original.size());
  ByteVector packed(size);
  compress(packed.data(), &size, original.data(), original.size());
  constexpr size_t kZlibHeaderSize = 2;
  const ByteSpan stream = ByteSpan(packed).first(size).subspan(kZlibHeaderSize);

  const double ours = BestSeconds(original, [&](MutableByteSpan output) {
    ByteSpan input = stream;
    puff(output, input);
  });
  const double theirs = BestSeconds(original, [&](MutableByteSpan output) {
    z_stream state{.next_in = const_cast<Bytef*>(stream.data()),
                   .avail_in = static_cast<uInt>(stream.size()),
                   .next_out = output.data(),
                   .avail_out = static_cast<uInt>(output.size())};
    inflateInit2(&state, -MAX_WBITS);
    inflate(&state, Z_FINISH);
    inflateEnd(&state);
  });
  std::printf("%f\n", ours / theirs);
}
