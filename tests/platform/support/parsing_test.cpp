/*
 * Checks how the parsing helpers treat input that ends early, is malformed or has an odd length,
 * and in which order they take bytes and digits. The tests share no data; the one for Buffer makes
 * a pool allocation fail through the host's memory.
 */
#include <gtest/gtest.h>

#include "platform/support/config_hex.h"
#include "platform/support/device_path.h"
#include "platform/support/pool.h"
#include "platform/support/strings.h"
#include "tests/host/handles.h"
#include "tests/host/memory.h"

TEST(ByteReader, FailsForGoodAtTheEnd) {
  const uint8_t bytes[] = {0x12, 0x34, 'a', 'b'};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.BigEndian<uint16_t>(), 0x1234);
  EXPECT_TRUE(reader.Ok());
  // Reads from a copy, because "ab" has no terminator and the failure must not reach the reader
  // itself yet.
  EXPECT_EQ(ByteReader(reader).AsciiString(), "");
  // An end computed as 2 + SIZE_MAX would wrap to 1 and seem to lie inside the four bytes.
  EXPECT_TRUE(reader.Bytes(SIZE_MAX).empty());
  reader.Seek(0);
  EXPECT_EQ(reader.Read<uint8_t>(), 0);
  EXPECT_FALSE(reader.Ok());
}

TEST(DevicePath, WalksEndAtMalformedNodes) {
  const ByteVector pci = {HARDWARE_DEVICE_PATH, HW_PCI_DP, 6, 0, 0, 1};
  // Size counts the nodes up to the end node, or up to the malformed one, which is left out: 6 + 4
  // = 10, but 6 when the second node is bad. A length below the 4 bytes of a node's header is
  // malformed; 0 would keep a walk in place forever.
  const struct {
    ByteVector Tail;
    size_t Size;
    bool Valid;
  } cases[] = {
      {{0x7F, 0xFF, 4, 0}, 10, true}, {{0x7F, 0x01, 4, 0, 0x7F, 0xFF, 4, 0}, 14, true},
      {{0x03, 0x05, 0, 0}, 6, false}, {{0x03, 0x05, 3, 0}, 6, false},
      {{0x00, 0x05, 4, 0}, 6, false},
  };
  for (const auto& [tail, size, valid] : cases) {
    const ByteVector path = ByteWriter().Bytes(pci).Bytes(tail).Take();
    EXPECT_EQ(GetDevicePathSize(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data())), size);
    EXPECT_EQ(IsValidDevicePath(path), valid);
    EXPECT_TRUE(IsValidDevicePath(DevicePath(path).Bytes()));
  }
  // A node of 200 bytes in a path of 8. Only a check that knows the size of the bytes can see
  // this; GetDevicePathSize gets just a pointer.
  EXPECT_FALSE(IsValidDevicePath(ByteVector{0x03, 0x05, 200, 0, 0x7F, 0xFF, 4, 0}));
}

TEST(DevicePath, FileFollowsItsDevice) {
  const DevicePath path = CreateFileDevicePath(host::NewDeviceHandle(host::UsbPath(1)), u"\\A.EFI");
  ASSERT_EQ(path.Nodes().size(), 4U);
  EXPECT_EQ(TextFromBytes(path.Nodes().back().Data()), u"\\A.EFI");
}

TEST(ConfigHex, NumbersAndTextsKeepTheirByteOrder) {
  // The digits form a number that ends at '&' and is stored lowest byte first, so the odd digit
  // out, 'a', becomes the last byte, 0x0A.
  EXPECT_EQ(HexStringToBuffer(u"a0201&X"), (ByteVector{0x01, 0x02, 0x0A}));
  EXPECT_EQ(ValueToConfigHex(ByteVector{0x01, 0xAB}), u"AB01");
  const std::u16string_view unterminated = u"abcd\u00E9";
  EXPECT_EQ(ValueToConfigHex(BytesOfElements(unterminated)), u"006100620063006400E9");
  EXPECT_EQ(ConfigHexToUnicodeBuffer(u"006100E9"), (ByteVector{'a', 0, 0xE9, 0}));
  EXPECT_FALSE(ConfigHexToUnicodeBuffer(u"00610"));
  EXPECT_EQ(StripConfigValues(u"A=1&VALUE=02&B=3&VALUE=04"), u"A=1&B=3");
}

TEST(Buffer, SurvivesAFailedResize) {
  Buffer buffer = *Buffer::CopyOf(ByteVector{1, 2});
  host::FailPoolAllocations(0);
  EXPECT_FALSE(buffer.Resize(3));
  EXPECT_EQ(ToVector(buffer), (ByteVector{1, 2}));
  EXPECT_TRUE(buffer.Resize(3));
  EXPECT_EQ(ToVector(buffer), (ByteVector{1, 2, 0}));
}

TEST(Strings, NumbersEndAtTheFirstCharacterOfAnotherKind) {
  EXPECT_EQ(StringToNumber(u"1fZ", NumberBase::Hexadecimal), 0x1FU);
  EXPECT_EQ(static_cast<int64_t>(StringToNumber(u"-12", NumberBase::SignedDecimal)), -12);
  // The minus is no digit of an unsigned number, so reading ends before the first digit.
  EXPECT_EQ(StringToNumber(u"-12", NumberBase::Decimal), 0U);
  EXPECT_EQ(StringToNumber(u"12a", NumberBase::Decimal), 12U);
}
