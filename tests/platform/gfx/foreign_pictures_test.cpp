// Pictures that other programs make at run time, each decoded here and by a reference decoder: JPEG files
// of cjpeg and ImageMagick against djpeg, and libpng's own test pictures against ImageMagick.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/gfx/blt_image.h"
#include "platform/gfx/decoders/image_decoder.h"
#include "platform/gfx/raster/blend.h"
#include "tools/common/files.h"

namespace gfx {
namespace {

namespace fs = std::filesystem;

// ImageMagick under the name that Debian gives it, which nothing else takes.
constexpr char kImageMagick[] = "convert-im6.q16";

// Red, green, blue and alpha bytes, in rows.
struct Reference {
  size_t Width = 0;
  size_t Height = 0;
  ByteVector Samples;
  size_t Channels = 3;
};

struct Differences {
  int Largest = 0;
  double Mean = 0;
};

class ForeignPictures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string folder = (fs::path(testing::TempDir()) / "foreign-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    folder_ = folder;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  static std::string InFolder(const std::string& name) { return (folder_ / name).string(); }

  static void Run(const std::string& command) {
    ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0) << command;
  }

  // A picture with smooth areas, edges and fine detail, made once for each size.
  static std::string Source(size_t width, size_t height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string path = InFolder("source-" + size + ".ppm");
    // The plasma's detail costs time in proportion to its area, so the largest is drawn smaller.
    const size_t drawn_width = std::min<size_t>(width, 1000), drawn_height = std::min<size_t>(height, 750);
    if (!fs::exists(path))
      Run(std::string(kImageMagick) + " -seed 7 -size " + std::to_string(drawn_width) + "x" +
          std::to_string(drawn_height) + " plasma:fractal -resize " + size + "! -depth 8 " + path);
    return path;
  }

  static fs::path folder_;
};

fs::path ForeignPictures::folder_;

// A binary PPM file of 8-bit samples, as djpeg writes them.
Reference ReadPpm(const std::string& path) {
  const ByteVector file = tools::ReadFile(path);
  // "P6", the width, the height and the largest value, each followed by one white-space byte.
  std::array<size_t, 3> numbers{};
  size_t offset = 2;
  for (size_t& number : numbers) {
    while (offset < file.size() && std::isspace(file[offset])) ++offset;
    for (; offset < file.size() && std::isdigit(file[offset]); ++offset)
      number = number * 10 + file[offset] - '0';
  }
  Reference reference{.Width = numbers[0], .Height = numbers[1]};
  reference.Samples = ToVector(SliceBytes(ByteSpan(file), offset + 1));
  EXPECT_EQ(reference.Samples.size(), reference.Width * reference.Height * reference.Channels) << path;
  return reference;
}

// Over every colour channel of every pixel. Our pixels are premultiplied; the reference's are not.
Differences Compare(const Reference& reference, std::span<const Pixel> pixels) {
  Differences differences;
  if (pixels.size() != reference.Width * reference.Height) return {INT32_MAX, 0};
  int64_t sum = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* samples = &reference.Samples[i * reference.Channels];
    const uint8_t alpha = reference.Channels == 4 ? samples[3] : kFullAlpha;
    const Pixel expected = Premultiply(MakePixel(samples[0], samples[1], samples[2], alpha));
    for (const int shift : {0, 8, 16, 24}) {
      const int difference =
          std::abs(static_cast<int>(pixels[i] >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF));
      // The POST road leaves the fourth byte 0.
      if (shift == 24 && reference.Channels == 3) continue;
      differences.Largest = std::max(differences.Largest, difference);
      sum += difference;
    }
  }
  differences.Mean = static_cast<double>(sum) / static_cast<double>(pixels.size() * reference.Channels);
  return differences;
}

std::span<const Pixel> PixelsOf(const BltImage& image) {
  return {reinterpret_cast<const Pixel*>(image.Row(0)), image.Width * image.Height};
}

// Rewrites a JPEG file's segments in front of the scan, or its scan, and leaves the rest as it was.
struct Segment {
  uint8_t Marker;
  ByteVector Data;
};

struct JpegParts {
  std::vector<Segment> Segments;  // up to the scan's header
  ByteVector Scan;                // and the end of the file
};

JpegParts Split(const ByteVector& file) {
  JpegParts parts;
  ByteReader reader(file);
  reader.Skip(2);
  for (;;) {
    reader.Skip(1);
    const auto marker = reader.Read<uint8_t>();
    const auto length = reader.BigEndian<uint16_t>();
    parts.Segments.push_back({marker, ToVector(reader.Bytes(length - 2))});
    if (marker == 0xDA || !reader.Ok()) break;
  }
  parts.Scan = ToVector(reader.Rest());
  return parts;
}

ByteVector Join(const JpegParts& parts, size_t fill_bytes = 0) {
  ByteWriter writer;
  writer.BigEndian<uint16_t>(0xFFD8);
  for (const Segment& segment : parts.Segments) {
    writer.Fill(fill_bytes + 1, 0xFF).Write(segment.Marker);
    writer.BigEndian(static_cast<uint16_t>(segment.Data.size() + 2)).Bytes(segment.Data);
  }
  return writer.Bytes(parts.Scan).Take();
}

Segment& Find(JpegParts& parts, uint8_t marker) {
  return *std::ranges::find(parts.Segments, marker, &Segment::Marker);
}

// Luminance takes the second DC and AC tables and the colour differences the first.
ByteVector SwapHuffmanTables(const ByteVector& file) {
  JpegParts parts = Split(file);
  for (Segment& segment : parts.Segments) {
    if (segment.Marker != 0xC4) continue;
    for (size_t at = 0; at < segment.Data.size();) {
      segment.Data[at] ^= 0x01;
      size_t count = 0;
      for (size_t i = 1; i <= 16; ++i) count += segment.Data[at + i];
      at += 17 + count;
    }
  }
  ByteVector& scan = Find(parts, 0xDA).Data;
  for (size_t component = 0; component < 3; ++component) scan[2 + 2 * component] ^= 0x11;
  return Join(parts);
}

// Components named by other numbers than 1, 2 and 3, in the frame and in the scan.
ByteVector RenumberComponents(const ByteVector& file) {
  constexpr uint8_t kOffset = 40;
  JpegParts parts = Split(file);
  ByteVector& frame = Find(parts, 0xC0).Data;
  ByteVector& scan = Find(parts, 0xDA).Data;
  for (size_t component = 0; component < 3; ++component) {
    frame[6 + 3 * component] += kOffset;
    scan[1 + 2 * component] += kOffset;
  }
  return Join(parts);
}

// 0xFF bytes in front of every marker, those in the scan included.
ByteVector AddFillBytes(const ByteVector& file) {
  JpegParts parts = Split(file);
  ByteVector scan;
  for (size_t i = 0; i < parts.Scan.size(); ++i) {
    const bool marker = parts.Scan[i] == 0xFF && i + 1 < parts.Scan.size() && parts.Scan[i + 1] != 0;
    if (marker) scan.insert(scan.end(), 3, 0xFF);
    scan.push_back(parts.Scan[i]);
  }
  parts.Scan = scan;
  return Join(parts, 2);
}

ByteVector WithoutJfif(const ByteVector& file) {
  JpegParts parts = Split(file);
  std::erase_if(parts.Segments, [](const Segment& segment) { return segment.Marker == 0xE0; });
  return Join(parts);
}

ByteVector WithoutAdobe(const ByteVector& file) {
  JpegParts parts = Split(file);
  std::erase_if(parts.Segments, [](const Segment& segment) { return segment.Marker == 0xEE; });
  return Join(parts);
}

// Which the standard allows, and which means no restarts.
ByteVector WithRestartIntervalZero(const ByteVector& file) {
  JpegParts parts = Split(file);
  parts.Segments.insert(parts.Segments.end() - 1, Segment{0xDD, {0, 0}});
  return Join(parts);
}

ByteVector Unchanged(const ByteVector& file) {
  return file;
}

std::string QuantizationTables(size_t count) {
  std::string text;
  for (size_t table = 0; table < count; ++table) {
    for (size_t i = 0; i < 64; ++i) text += std::to_string(2 + (i * (table + 3)) % 29) + " ";
    text += "\n";
  }
  return text;
}

struct JpegCase {
  std::string Name;
  std::string Maker;  // the command line that writes "OUT" from "IN"
  std::vector<std::pair<size_t, size_t>> Sizes;
  std::function<ByteVector(const ByteVector&)> Change = Unchanged;
  // Restart intervals and files without JFIF: the setup's bitmaps refuse them.
  bool PostOnly = false;
};

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

TEST_F(ForeignPictures, JpegFilesDecodeAsDjpegDecodesThem) {
  // djpeg's "accurate" transform and no smoothing of the subsampled colours, as here.
  constexpr int kLargestDifference = 3;
  constexpr double kLargestMeanDifference = 0.1;
  tools::WriteFile(InFolder("three.txt"), BytesOfElements(QuantizationTables(3)));
  tools::WriteFile(InFolder("four.txt"), BytesOfElements(QuantizationTables(4)));
  const std::vector<std::pair<size_t, size_t>> small = {{1, 1}, {7, 5}, {8, 8}, {17, 33}, {100, 75}};
  const std::vector<std::pair<size_t, size_t>> one = {{640, 480}};
  const std::string three = InFolder("three.txt"), four = InFolder("four.txt");
  const JpegCase cases[] = {
      {"4:4:4", "cjpeg -sample 1x1 -outfile OUT IN", small},
      {"4:2:0", "cjpeg -sample 2x2 -outfile OUT IN", {{1, 1}, {7, 5}, {17, 33}, {100, 75}, {4000, 3000}}},
      {"quality 10", "cjpeg -quality 10 -baseline -outfile OUT IN", one},
      {"quality 50, optimised tables", "cjpeg -quality 50 -optimize -outfile OUT IN", one},
      {"quality 100", "cjpeg -quality 100 -sample 1x1 -outfile OUT IN", one},
      // Dense: most coefficients are coded, many with long values.
      {"noise, quality 95",
       std::string(kImageMagick) +
           " IN -seed 7 -attenuate 0.6 +noise Gaussian ppm:- | cjpeg -quality 95 -sample 1x1 -outfile OUT",
       one},
      {"luminance in the second table", "cjpeg -qslots 1,0,0 -outfile OUT IN", one},
      {"one table for all", "cjpeg -qslots 0,0,0 -outfile OUT IN", one},
      {"three tables", "cjpeg -qtables " + three + " -qslots 0,1,2 -outfile OUT IN", one},
      {"the fourth table", "cjpeg -qtables " + four + " -qslots 0,1,3 -sample 1x1 -outfile OUT IN", one},
      {"swapped Huffman tables", "cjpeg -outfile OUT IN", one, SwapHuffmanTables},
      {"other component numbers", "cjpeg -outfile OUT IN", one, RenumberComponents},
      {"fill bytes", "cjpeg -outfile OUT IN", one, AddFillBytes},
      {"fill bytes before restart markers", "cjpeg -restart 1 -outfile OUT IN", one, AddFillBytes, true},
      {"restart each row", "cjpeg -restart 1 -outfile OUT IN", {{17, 33}, {640, 480}}, Unchanged, true},
      {"restart each 5 units", "cjpeg -restart 5B -sample 1x1 -outfile OUT IN", one, Unchanged, true},
      {"no JFIF", "cjpeg -outfile OUT IN", {{7, 5}, {640, 480}}, WithoutJfif, true},
      {"restart interval 0", "cjpeg -outfile OUT IN", one, WithRestartIntervalZero},
      // Adobe's segment says that the colours are not transformed, and the components are named 'R', 'G'
      // and 'B'; either alone tells.
      {"red, green and blue", "cjpeg -rgb -sample 1x1 -outfile OUT IN", small, Unchanged, true},
      {"red, green and blue by Adobe's word", "cjpeg -rgb -sample 1x1 -outfile OUT IN", one,
       RenumberComponents, true},
      {"red, green and blue by name", "cjpeg -rgb -sample 1x1 -outfile OUT IN", one, WithoutAdobe, true},
      {"ImageMagick 4:4:4", std::string(kImageMagick) + " IN -quality 90 -sampling-factor 1x1 OUT", small},
      {"ImageMagick 4:2:0", std::string(kImageMagick) + " IN -quality 70 -sampling-factor 2x2 OUT", one},
  };
  for (const JpegCase& test : cases) {
    for (const auto& [width, height] : test.Sizes) {
      SCOPED_TRACE(test.Name + ", " + std::to_string(width) + "x" + std::to_string(height));
      std::string maker = test.Maker;
      const std::string made = InFolder("made.jpg"), file_path = InFolder("picture.jpg");
      Replace(maker, "OUT", made);
      Replace(maker, "IN", Source(width, height));
      Run(maker);
      const ByteVector file = test.Change(tools::ReadFile(made));
      tools::WriteFile(file_path, file);
      Run("djpeg -dct int -nosmooth -outfile " + InFolder("reference.ppm") + " " + file_path);
      const Reference reference = ReadPpm(InFolder("reference.ppm"));

      BltImage image;
      ASSERT_EQ(ConvertJpegToBltBuffer(file, image), EFI_SUCCESS);
      const Differences differences = Compare(reference, PixelsOf(image));
      EXPECT_LE(differences.Largest, kLargestDifference);
      EXPECT_LE(differences.Mean, kLargestMeanDifference);
      const std::optional<Bitmap> bitmap = DecodeImage(file);
      EXPECT_EQ(bitmap.has_value(), !test.PostOnly);
      if (!bitmap) continue;
      // The same pixels, with the alpha of an opaque picture.
      EXPECT_TRUE(std::ranges::equal(bitmap->Pixels(), PixelsOf(image),
                                     [](Pixel a, Pixel b) { return a == (b | kOpaqueBlack); }));
    }
  }
}

// ImageMagick's RGBA bytes of a picture, as stored: like ours, without a correction for its gamma.
Reference DecodeWithImageMagick(const std::string& path, const std::string& output) {
  const std::string command = std::string(kImageMagick) + " " + path +
                              " -set colorspace sRGB -depth 8 RGBA:" + output + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  const std::string size = std::string(kImageMagick) + " " + path + " -format '%w %h' info: 2>/dev/null";
  std::array<char, 64> text{};
  FILE* pipe = popen(size.c_str(), "r");
  const bool read = std::fgets(text.data(), text.size(), pipe) != nullptr;
  pclose(pipe);
  Reference reference{.Channels = 4};
  if (!read || std::sscanf(text.data(), "%zu %zu", &reference.Width, &reference.Height) != 2) return {};
  reference.Samples = tools::ReadFile(output);
  return reference;
}

TEST_F(ForeignPictures, LibpngsTestPicturesDecodeAsImageMagickDecodesThem) {
  // 16-bit samples are cut to 8 bits here and rounded there.
  constexpr int kLargestDifference = 1;
  size_t count = 0;
  for (const char* folder : {"pngsuite", "pngsuite/interlaced", "testpngs", "testpngs/crashers"}) {
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(LIBRARY_SOURCES) / "libpng1.6/contrib" / folder)) {
      if (entry.path().extension() != ".png") continue;
      SCOPED_TRACE(entry.path().string());
      ++count;
      const std::optional<Bitmap> bitmap = DecodeImage(tools::ReadFile(entry.path()));
      // The pictures made to break decoders need only be survived.
      if (std::string_view(folder).ends_with("crashers")) continue;
      ASSERT_TRUE(bitmap);
      const Reference reference = DecodeWithImageMagick(entry.path(), InFolder("reference.rgba"));
      const Differences differences = Compare(reference, bitmap->Pixels());
      EXPECT_LE(differences.Largest, kLargestDifference);
    }
  }
  EXPECT_GT(count, 150u);
}

}  // namespace
}  // namespace gfx
