/*
 * Decodes the same files on two roads, DecodeImage into a premultiplied bitmap and the BMP and
 * JPEG converters into a BltImage, and compares the pixels. The cases come from sample pictures,
 * from headers and JPEGs built byte by byte, and from cut or damaged copies. Where the roads are
 * meant to differ, as for restart intervals, a test pins down which one refuses. The last tests
 * refuse pool allocations and expect a whole picture or a clean failure.
 */
#include <gmock/gmock.h>

#include <random>

#include "platform/gfx/bmp_file.h"
#include "platform/gfx/decoders/image_decoder.h"
#include "tests/host/memory.h"
#include "tests/support/failed_allocations.h"
#include "tests/support/sample_pictures.h"

namespace gfx {
namespace {

using testing::ElementsAre;

// Any name that does not end in .jpg goes to the BMP converter, including PNG files and plain
// labels such as "top-down".
EFI_STATUS Convert(const std::string& name, ByteSpan file, BltImage& image) {
  return name.ends_with(".jpg") ? ConvertJpegToBltBuffer(file, image) : ConvertBmpToBltBuffer(file, image);
}

// A Blt pixel holds blue, green, red and a reserved byte, which read as a little-endian word is
// 0x00RRGGBB and lines up with the colour channels of Pixel. The span starts at row 0 and runs
// through all rows, so they must lie back to back.
std::span<const Pixel> PixelsOf(const BltImage& image) {
  return {reinterpret_cast<const Pixel*>(image.Row(0)), image.Width * image.Height};
}

// In any colour channel of any pixel.
int LargestDifference(std::span<const Pixel> a, std::span<const Pixel> b) {
  // Pictures of different sizes differ by INT32_MAX, which no tolerance admits.
  int largest = a.size() == b.size() ? 0 : INT32_MAX;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    // The top byte is left out: it is alpha in a bitmap but reserved in a Blt pixel.
    for (const int shift : {0, 8, 16})
      largest = std::max(largest,
                         std::abs(static_cast<uint8_t>(a[i] >> shift) - static_cast<uint8_t>(b[i] >> shift)));
  }
  return largest;
}

TEST(Decoders, FilesOfOtherProgramsGiveTheSamePictureOnBothRoads) {
  const std::tuple<std::string, std::string, int> cases[] = {
      {"color24.bmp", "color24.png", 0}, {"color32.bmp", "color32.png", 0}, {"color8.bmp", "color8.png", 0},
      {"mono.bmp", "mono.png", 0},       {"444.jpg", "color24.png", 12},    {"420.jpg", "color24.png", 16}};
  // The cases below compare one decoder's output with another's, so one known colour anchors the
  // reference picture itself.
  EXPECT_EQ(DecodeImage(SamplePicture("color24.png"))->Row(2)[1], 0xFF063AD1);
  for (const auto& [name, reference, tolerance] : cases) {
    SCOPED_TRACE(name);
    const auto expected = DecodeImage(SamplePicture(reference));
    const auto bitmap = DecodeImage(SamplePicture(name));
    BltImage image;
    ASSERT_TRUE(expected && bitmap);
    ASSERT_EQ(Convert(name, SamplePicture(name), image), EFI_SUCCESS);
    // JPEG is lossy and gets a tolerance against the PNG. The two roads, however, must agree
    // exactly on every file.
    EXPECT_LE(LargestDifference(bitmap->Pixels(), expected->Pixels()), tolerance);
    EXPECT_EQ(LargestDifference(PixelsOf(image), bitmap->Pixels()), 0);
    EXPECT_EQ(image.Width, 37u);
  }
}

TEST(Decoders, PngAlphaIsPremultiplied) {
  const auto bitmap = DecodeImage(SamplePicture("translucent.png"));
  // Full red at alpha 0x80 is stored as 255 * 128 / 255 = 0x80 in the red channel, and a fully
  // transparent pixel as 0.
  EXPECT_THAT(bitmap->Pixels(), ElementsAre(0x80800000, 0));
  EXPECT_FALSE(bitmap->IsOpaque());
}

TEST(Decoders, OnlyPostTakesRestartIntervalsAndFilesWithoutJfif) {
  // Offset 6 follows the start marker, the segment's marker and its length, two bytes each, so the
  // copy overwrites the JFIF identifier. The new bytes look like the markers of a progressive
  // frame and of a restart interval, which would mislead a parser that searches for markers
  // instead of stepping over segments.
  ByteVector unmarked = SamplePicture("420.jpg");
  // Markers inside an application segment are only data.
  std::ranges::copy(ByteVector{0xFF, 0xC2, 0xFF, 0xDD}, unmarked.begin() + 6);
  for (const ByteVector& file : {SamplePicture("restarts.jpg"), unmarked}) {
    BltImage image;
    ASSERT_EQ(ConvertJpegToBltBuffer(file, image), EFI_SUCCESS);
    EXPECT_EQ(LargestDifference(PixelsOf(image), DecodeImage(SamplePicture("420.jpg"))->Pixels()), 0);
    EXPECT_FALSE(DecodeImage(file));
  }
}

TEST(Decoders, BmpPaletteFollowsALongerHeader) {
  const BMP_HEADER header{
      .PixelOffset = 70, .InfoHeaderSize = 48, .Width = 3, .Height = 1, .BitsPerPixel = 4, .ColorCount = 2};
  // The 8 filler bytes stretch the info header from 40 to 48, so the palette starts at 14 + 48 =
  // 62 and its two entries end at 70, the pixel offset. 0x1F10 is stored as the bytes 10 1F,
  // giving the indices 1, 0, 1; the F is padding past the width of 3 and must not count as a bad
  // index.
  ByteVector file =
      ByteWriter().Write(header).Fill(8, 0x77).Write(0x112233).Write(0x445566).Write(0x1F10).Take();
  EXPECT_THAT(DecodeImage(file)->Pixels(), ElementsAre(0xFF445566, 0xFF112233, 0xFF445566));
  // The first pixel now has index 2, beyond a palette of two colours.
  file[70] = 0x20;
  EXPECT_FALSE(DecodeImage(file));
}

TEST(Decoders, UnsupportedAndHugeFilesAreRefused) {
  const auto bmp = [](BMP_HEADER header) { return ByteWriter().Write(header).Fill(64).Take(); };
  ByteVector huge_jpeg = SamplePicture("444.jpg");
  // Past the frame marker come two bytes of length and one of precision, then height and width,
  // which both become 0x7F7F = 32639.
  std::fill_n(std::ranges::search(huge_jpeg, ByteVector{0xFF, 0xC0}).end() + 3, 4, 0x7F);
  // In the last case 2^31 * 2^31 pixels of 4 bytes make 2^64, which wraps to 0 in 64 bits, so a
  // check of the plain product would let it through.
  const std::pair<std::string, ByteVector> cases[] = {
      {"422.jpg", SamplePicture("422.jpg")},
      {"progressive.jpg", SamplePicture("progressive.jpg")},
      {"grey.jpg", SamplePicture("grey.jpg")},
      {"huge.jpg", huge_jpeg},
      {"16 bits", bmp({.Width = 2, .Height = 2, .BitsPerPixel = 16})},
      {"compressed", bmp({.Width = 2, .Height = 2, .Compression = 1})},
      {"top-down", bmp({.Width = 2, .Height = static_cast<uint32_t>(-2)})},
      {"empty", bmp({.Width = 2, .Height = 0})},
      {"huge", bmp({.Width = 1u << 31, .Height = 1u << 31, .BitsPerPixel = 32})}};
  for (const auto& [name, file] : cases) {
    BltImage image;
    EXPECT_EQ(Convert(name, file, image), EFI_UNSUPPORTED) << name;
    EXPECT_FALSE(DecodeImage(file)) << name;
  }
}

// A grey picture of any size in a few bytes: every block is two one-bit codes, a DC difference of 0 and the
// end of the block.
ByteVector FlatJpeg(uint16_t width, uint16_t height) {
  ByteWriter file;
  file.BigEndian<uint16_t>(0xFFD8);
  file.BigEndian<uint16_t>(0xFFE0).BigEndian<uint16_t>(16).Bytes(BytesOf("JFIF")).Fill(9, 1);
  file.BigEndian<uint16_t>(0xFFDB).BigEndian<uint16_t>(67).Write<uint8_t>(0).Fill(64, 1);
  file.BigEndian<uint16_t>(0xFFC0).BigEndian<uint16_t>(17).Write<uint8_t>(8).BigEndian(height).BigEndian(
      width);
  file.Write<uint8_t>(3);
  for (uint8_t id = 1; id <= 3; ++id) file.Write(id).Write<uint8_t>(0x11).Write<uint8_t>(0);
  // Each of the two tables takes 18 bytes: one for class and number, 16 code counts and one
  // symbol.
  file.BigEndian<uint16_t>(0xFFC4).BigEndian<uint16_t>(2 + 2 * 18);
  // The only code is a single 0 bit for symbol 0. In the DC table (0x00) that means no difference,
  // in the AC table (0x10) the end of the block, so zero-filled data decodes as valid blocks.
  for (const uint8_t table : {0x00, 0x10}) file.Write(table).Write<uint8_t>(1).Fill(15, 0).Write<uint8_t>(0);
  file.BigEndian<uint16_t>(0xFFDA).BigEndian<uint16_t>(12).Write<uint8_t>(3);
  for (uint8_t id = 1; id <= 3; ++id) file.Write(id).Write<uint8_t>(0);
  file.Write<uint8_t>(0).Write<uint8_t>(63).Write<uint8_t>(0);
  // Sides are rounded up to whole blocks, for three components without subsampling. 4096 x 4096
  // gives 512 * 512 * 3 = 786432 blocks, at 2 bits each 196608 bytes.
  const size_t blocks = size_t{(width + 7u) / 8u} * ((height + 7u) / 8u) * 3;
  return file.Fill((blocks * 2 + 7) / 8, 0).BigEndian<uint16_t>(0xFFD9).Take();
}

TEST(Decoders, PostTakesNoLargerPicturesThanTheSetup) {
  for (const auto& [width, height, accepted] :
       {std::tuple{4096, 4096, true}, {4097, 4096, false}, {9000, 9000, false}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const ByteVector file = FlatJpeg(width, height);
    BltImage image;
    EXPECT_EQ(ConvertJpegToBltBuffer(file, image), accepted ? EFI_SUCCESS : EFI_UNSUPPORTED);
    EXPECT_EQ(DecodeImage(file).has_value(), accepted);
    // Blocks without coefficients decode to the middle level, 128. The last pixel shows that the
    // picture was filled to its end.
    if (accepted) EXPECT_EQ(image.Row(height - 1)[width - 1].Red, 128);
  }
}

TEST(Decoders, CutFilesFailAndDamagedOnesStayInBounds) {
  std::mt19937 random(1);
  for (const std::string name : {"color24.png", "color8.bmp", "444.jpg", "restarts.jpg"}) {
    const ByteVector whole = SamplePicture(name);
    BltImage image;
    // The last bytes of a PNG and a JPEG only close the file.
    for (size_t size = 0; size + 20 < whole.size(); ++size) {
      const ByteVector cut(whole.begin(), whole.begin() + size);
      ASSERT_FALSE(DecodeImage(cut)) << name << size;
      ASSERT_EQ(Convert(name, cut, image), EFI_UNSUPPORTED) << name << size;
    }
    // Damage may still leave a decodable file, so the results are ignored and only a crash or a
    // sanitizer report ends the test. The fixed seed repeats the same damage on every run.
    for (int round = 0; round < 1500; ++round) {
      ByteVector damaged = whole;
      for (int i = 0; i < 3; ++i) damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
      DecodeImage(damaged);
      Convert(name, damaged, image);
    }
  }
}

TEST(BltImage, SurvivesEncodingAndScalingToItsOwnSize) {
  BltImage image, copy, decoded;
  // The refusal hits the first conversion only; the second then has to succeed with the same image
  // object.
  host::FailPoolAllocations(0);
  EXPECT_EQ(ConvertBmpToBltBuffer(SamplePicture("color24.bmp"), image), EFI_OUT_OF_RESOURCES);
  ASSERT_EQ(ConvertBmpToBltBuffer(SamplePicture("color24.bmp"), image), EFI_SUCCESS);
  copy.Allocate(image.Width, image.Height);
  ScaleImageBilinear(image, copy);
  ASSERT_EQ(ConvertBmpToBltBuffer(*EncodeBmpFile(copy), decoded), EFI_SUCCESS);
  EXPECT_TRUE(SameBytes(decoded.Bytes, image.Bytes));

  image.Allocate(2, 1);
  image.Row(0)[1].Blue = 200;
  copy.Allocate(4, 1);
  ScaleImageBilinear(image, copy);
  // Target pixels sample the source at 0, 0.5, 1 and 1.5: the second is the mean of 0 and 200, and
  // the last has no right neighbour and repeats the edge. The 0 also relies on Allocate giving
  // cleared pixels.
  EXPECT_THAT(PixelsOf(copy), ElementsAre(0, 100, 200, 200));
}

class FailedAllocations : public testing::TestWithParam<Refusal> {};

TEST_P(FailedAllocations, EachKindOfPictureIsDecodedWholeOrNotAtAll) {
  const auto road = [] {
    RunOnFirmware([] {
      for (const std::string name : {"color24.png", "color8.bmp", "444.jpg", "restarts.jpg"}) {
        SCOPED_TRACE(name);
        const ByteVector file = SamplePicture(name);
        if (const auto bitmap = DecodeImage(file)) EXPECT_EQ(bitmap->Pixels().size(), 777u);
        BltImage image;
        const EFI_STATUS status = Convert(name, file, image);
        // PNG has no converter on this road, so its status is not checked. For the others, running
        // out of memory is the only failure allowed.
        if (!name.ends_with(".png") && status != EFI_OUT_OF_RESOURCES) {
          EXPECT_EQ(status, EFI_SUCCESS);
          // 777 pixels are 37 x 21, the size of the sample pictures.
          EXPECT_EQ(PixelsOf(image).size(), 777u);
        }
      }
    });
  };
  EXPECT_GT(FailEachPoolAllocation(road, GetParam()), 0u);
}

INSTANTIATE_TEST_SUITE_P(, FailedAllocations,
                         testing::Values(Refusal::OnlyThatOne, Refusal::ThatAndEveryLater));

}  // namespace
}  // namespace gfx
