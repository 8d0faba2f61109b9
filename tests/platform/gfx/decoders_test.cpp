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

EFI_STATUS Convert(const std::string& name, ByteSpan file, BltImage& image) {
  return name.ends_with(".jpg") ? ConvertJpegToBltBuffer(file, image) : ConvertBmpToBltBuffer(file, image);
}

std::span<const Pixel> PixelsOf(const BltImage& image) {
  return {reinterpret_cast<const Pixel*>(image.Row(0)), image.Width * image.Height};
}

// In any colour channel of any pixel.
int LargestDifference(std::span<const Pixel> a, std::span<const Pixel> b) {
  int largest = a.size() == b.size() ? 0 : INT32_MAX;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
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
  EXPECT_EQ(DecodeImage(SamplePicture("color24.png"))->Row(2)[1], 0xFF063AD1);
  for (const auto& [name, reference, tolerance] : cases) {
    SCOPED_TRACE(name);
    const auto expected = DecodeImage(SamplePicture(reference));
    const auto bitmap = DecodeImage(SamplePicture(name));
    BltImage image;
    ASSERT_TRUE(expected && bitmap);
    ASSERT_EQ(Convert(name, SamplePicture(name), image), EFI_SUCCESS);
    EXPECT_LE(LargestDifference(bitmap->Pixels(), expected->Pixels()), tolerance);
    EXPECT_EQ(LargestDifference(PixelsOf(image), bitmap->Pixels()), 0);
    EXPECT_EQ(image.Width, 37u);
  }
}

TEST(Decoders, PngAlphaIsPremultiplied) {
  const auto bitmap = DecodeImage(SamplePicture("translucent.png"));
  EXPECT_THAT(bitmap->Pixels(), ElementsAre(0x80800000, 0));
  EXPECT_FALSE(bitmap->IsOpaque());
}

TEST(Decoders, OnlyPostTakesRestartIntervalsAndFilesWithoutJfif) {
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
  ByteVector file =
      ByteWriter().Write(header).Fill(8, 0x77).Write(0x112233).Write(0x445566).Write(0x1F10).Take();
  EXPECT_THAT(DecodeImage(file)->Pixels(), ElementsAre(0xFF445566, 0xFF112233, 0xFF445566));
  file[70] = 0x20;
  EXPECT_FALSE(DecodeImage(file));
}

TEST(Decoders, UnsupportedAndHugeFilesAreRefused) {
  const auto bmp = [](BMP_HEADER header) { return ByteWriter().Write(header).Fill(64).Take(); };
  ByteVector huge_jpeg = SamplePicture("444.jpg");
  std::fill_n(std::ranges::search(huge_jpeg, ByteVector{0xFF, 0xC0}).end() + 3, 4, 0x7F);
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
        if (!name.ends_with(".png") && status != EFI_OUT_OF_RESOURCES) {
          EXPECT_EQ(status, EFI_SUCCESS);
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
