#include "update/net/download/unzip.h"

#include <gtest/gtest.h>

#include "tests/host/drives.h"
#include "update/net/download/inflate.h"
#include "update/net/download/usb_copy.h"

namespace {

// Raw DEFLATE data as zlib makes them of `Text()`, with its default strategy and with fixed codes only.
const ByteVector kDynamic = {0xED, 0x8F, 0xB1, 0x11, 0xC0, 0x20, 0x0C, 0x03, 0x57, 0x61, 0x04, 0x30, 0x82,
                             0x33, 0xE3, 0xA4, 0x48, 0xEE, 0x52, 0xA4, 0xA1, 0x21, 0xE3, 0xA7, 0xF4, 0x2F,
                             0x90, 0x0E, 0x55, 0xB2, 0x65, 0x4B, 0x76, 0x4E, 0xD7, 0x3D, 0x9F, 0x75, 0xCC,
                             0x33, 0x95, 0xA0, 0x0A, 0x3A, 0x30, 0xD0, 0x83, 0x5B, 0x0B, 0x5E, 0xD1, 0x17,
                             0xE6, 0x3B, 0x6C, 0x1C, 0xEE, 0x25, 0x67, 0x14, 0x46, 0x45, 0x62, 0x1C, 0xB3,
                             0x07, 0xC3, 0x99, 0x6E, 0x8D, 0x8A, 0x63, 0xA7, 0x9A, 0x78, 0x24, 0xFF, 0xE3,
                             0x05, 0x12, 0x15, 0xC7, 0x4E, 0x33, 0xB8, 0xBD, 0x1B, 0x1B, 0x3F, 0xE0, 0x03};
const ByteVector kFixed = {0x33, 0x50, 0x48, 0xCB, 0x2C, 0xCA, 0x2D, 0x4F, 0x2C, 0x4A, 0x55, 0x30, 0x44, 0x30,
                           0x4D, 0x10, 0x4C, 0x4B, 0x24, 0x05, 0x66, 0x08, 0xB6, 0x91, 0x29, 0x82, 0x6D, 0x8C,
                           0x24, 0x6E, 0x82, 0xA4, 0xDE, 0x0C, 0xC9, 0x18, 0x0B, 0x24, 0xD3, 0x0D, 0x0D, 0x0C,
                           0x90, 0x38, 0x46, 0xC8, 0x32, 0x26, 0x26, 0xC8, 0xD6, 0x21, 0xDB, 0x6D, 0x89, 0x6C,
                           0x39, 0xB2, 0xED, 0x46, 0xA6, 0xC8, 0x32, 0x16, 0x48, 0x7A, 0x8C, 0x8D, 0x4C, 0x90,
                           0x1D, 0x89, 0xEC, 0x3F, 0x64, 0x17, 0x98, 0x98, 0x20, 0xCB, 0x58, 0x20, 0xE9, 0x31,
                           0x35, 0x42, 0x32, 0xAD, 0x62, 0x14, 0x8C, 0x02, 0x1A, 0x00, 0x00};
constexpr uint32_t kTextCrc = 0x604B781E;

ByteVector Text() {
  std::string text;
  for (int i = 0; i < 24; ++i) text += std::to_string(i * i) + " firmware ";
  return ToVector(BytesOfElements(text + std::string(600, 'x')));
}

InflateResult Inflate(ByteSpan input, size_t room, ByteVector* result = nullptr) {
  ByteVector bytes(room);
  MutableByteSpan output = bytes;
  const InflateResult status = puff(output, input);
  if (result != nullptr) *result = ToVector(output);
  return status;
}

TEST(Inflate, DecodesEachKindOfBlockAndNoticesEitherBufferEnding) {
  const ByteVector text = Text();
  const auto length = static_cast<uint16_t>(text.size());
  const ByteVector stored =
      ByteWriter().Write<uint8_t>(1).Write(length).Write<uint16_t>(~length).Bytes(text).Take();
  for (const ByteVector& data : {stored, kFixed, kDynamic}) {
    ByteVector inflated;
    EXPECT_EQ(Inflate(data, text.size() + 9, &inflated), InflateResult::Done);
    EXPECT_EQ(inflated, text);
    EXPECT_EQ(Inflate(data, text.size() - 1), InflateResult::OutputFull);
    for (size_t size = 0; size < data.size(); ++size)
      ASSERT_EQ(Inflate(ToVector(ByteSpan(data).first(size)), text.size()), InflateResult::InputEnded)
          << size;
  }
}

TEST(Inflate, NamesTheDamage) {
  const std::pair<ByteVector, InflateResult> cases[] = {
      {{0x07}, InflateResult::BadBlockType},
      {{0x01, 0x01, 0x00, 0xFF, 0xFF}, InflateResult::BadStoredLength},
      {{0xFD, 0x00, 0x00}, InflateResult::TooManyCodes},
      {{0x05, 0x00, 0x00, 0x00}, InflateResult::IncompleteCodeLengthCode},
      {{0x05, 0x00, 0x12, 0x00, 0x00}, InflateResult::RepeatWithoutLength},
      {{0x1B, 0x03, 0x00}, InflateResult::BadSymbol},
      {{0x03, 0x02, 0x00}, InflateResult::DistanceTooFar},
  };
  for (const auto& [data, result] : cases) EXPECT_EQ(Inflate(data, 100), result);
}

struct ZipEntry {
  uint16_t Flags = 0;
  uint32_t Crc = kTextCrc;
  uint32_t CompressedSize = kDynamic.size();
  uint32_t Size = Text().size();
  std::string Name = "NEW.CAP";
};

EFI_STATUS Unzip(const ZipEntry& entry, UnzippedFile& file) {
  constexpr uint16_t kExtraLength = 5;
  ByteWriter zip;
  zip.Fill(6).Write(entry.Flags).Fill(6).Write(entry.Crc).Write(entry.CompressedSize).Write(entry.Size);
  zip.Write<uint16_t>(entry.Name.size())
      .Write(kExtraLength)
      .Bytes(BytesOfElements(entry.Name))
      .Fill(kExtraLength);
  return Unzip_ROM(zip.Bytes(kDynamic).View(), file);
}

TEST(Unzip, TrustsNoFieldOfTheHeader) {
  UnzippedFile file;
  EXPECT_EQ(Unzip({.Crc = 1}, file), EFI_CRC_ERROR);
  for (const ZipEntry& entry : {ZipEntry{.Flags = 8},
                                {.CompressedSize = 0xFFFFFFF0},
                                {.Size = 0xFFFFFFF0},
                                {.Name = std::string(128, 'a')}})
    EXPECT_EQ(Unzip(entry, file), EFI_VOLUME_CORRUPTED);
  EXPECT_TRUE(file.Content.empty());

  ASSERT_EQ(Unzip({}, file), EFI_SUCCESS);
  EXPECT_EQ(file.Name, u"NEW.CAP");
  EXPECT_EQ(ToVector(file.Content), Text());
}

TEST(UsbCopy, ReplacesAPlainNameAndNothingElse) {
  host::Drive& stick = host::AttachUsbDrive();
  const ByteVector old(2000, 1);
  stick.AddFile(u"\\EFI\\BOOT\\BOOTX64.EFI", old);
  stick.AddFile(u"\\NEW.CAP", old);
  for (const auto* name :
       {u"\\EFI\\BOOT\\BOOTX64.EFI", u"EFI/BOOT/BOOTX64.EFI", u"EFI", u"..", u"", u"a\nb", u"NEW.CAP"})
    CopyFileToUSB(name, Text());
  EXPECT_EQ(stick.FileContent(u"\\EFI\\BOOT\\BOOTX64.EFI"), old);
  EXPECT_EQ(stick.FileContent(u"\\NEW.CAP"), Text());
  EXPECT_EQ(stick.Names().size(), 2u);
  EXPECT_EQ(stick.OpenFiles, 0u);
}

}  // namespace
