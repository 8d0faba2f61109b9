// Prints how many times as long as libjpeg-turbo with its accurate integer transform our decoder takes on
// the slowest of the JPEG files given. Both decode the file in memory, in this process, into pixels of four
// bytes whose pages are already mapped, as the firmware's are; the two take turns, so that a busy machine
// slows both alike, and each gets the best of its runs.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

// It needs size_t and FILE before it.
#include <jpeglib.h>

#include "platform/gfx/decoders/jpeg_scan.h"
#include "tools/common/files.h"

namespace {

constexpr int kRounds = 15;

class Stopwatch {
 public:
  template <typename Run>
  void Time(Run run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best_ = std::min<std::chrono::duration<double>>(best_, std::chrono::steady_clock::now() - start);
  }
  double Seconds() const { return best_.count(); }

 private:
  std::chrono::duration<double> best_ = std::chrono::hours(1);
};

void DecodeWithLibjpeg(const ByteVector& file, std::vector<gfx::Pixel>& pixels) {
  jpeg_decompress_struct decoder;
  jpeg_error_mgr errors;
  decoder.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, file.data(), file.size());
  jpeg_read_header(&decoder, TRUE);
  decoder.dct_method = JDCT_ISLOW;
  decoder.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&decoder);
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(&pixels[size_t{decoder.output_scanline} * decoder.output_width]);
    jpeg_read_scanlines(&decoder, &row, 1);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) tools::Fail("usage", "jpeg_bench FILE...");
  double worst = 0;
  for (int i = 1; i < argc; ++i) {
    const ByteVector file = tools::ReadFile(argv[i]);
    const auto headers = gfx::JpegParseHeaders(file);
    if (!headers) tools::Fail(argv[i], "not a JPEG file that the decoder takes");
    std::vector<gfx::Pixel> pixels(size_t{headers->Width} * headers->Height);
    Stopwatch ours, theirs;
    for (int round = 0; round < kRounds; ++round) {
      ours.Time([&] {
        if (!gfx::JpegDecodeScan(*headers, pixels.data(), 0)) tools::Fail(argv[i], "damaged");
      });
      theirs.Time([&] { DecodeWithLibjpeg(file, pixels); });
    }
    const double ratio = ours.Seconds() / theirs.Seconds();
    std::fprintf(stderr, "%s: %.2f times, %.1f ms\n", argv[i], ratio, ours.Seconds() * 1000);
    worst = std::max(worst, ratio);
  }
  std::printf("%f\n", worst);
}
