// Prints how many times as long as our decoder takes to decode a JPEG file as djpeg with its accurate
// integer transform. Each gets the best of its runs. djpeg runs as a program, from reading the file to
// writing the last row to nowhere; ours decodes the file in memory into a picture whose pages are already
// mapped, as the firmware's are.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gfx/decoders/jpeg_scan.h"
#include "tools/common/files.h"

namespace {

constexpr int kRuns = 15;

template <typename Run>
double BestSeconds(Run run) {
  std::chrono::duration<double> best = std::chrono::hours(1);
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
  }
  return best.count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) tools::Fail("usage", "jpeg_bench FILE");
  const ByteVector file = tools::ReadFile(argv[1]);
  const auto headers = gfx::JpegParseHeaders(file);
  if (!headers) tools::Fail(argv[1], "not a JPEG file that the decoder takes");
  std::vector<gfx::Pixel> pixels(size_t{headers->Width} * headers->Height);
  const double ours = BestSeconds([&] {
    if (!gfx::JpegDecodeScan(*headers, pixels.data(), 0)) tools::Fail(argv[1], "damaged");
  });
  const std::string command = "djpeg -dct int -outfile /dev/null '" + std::string(argv[1]) + "'";
  const double theirs = BestSeconds([&] {
    if (std::system(command.c_str()) != 0) tools::Fail(command, "failed");
  });
  std::printf("%f\n", ours / theirs);
}
