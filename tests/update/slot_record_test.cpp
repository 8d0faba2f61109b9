// Which firmware the loader starts from the flash as it finds it, and what an update then writes: the two
// copies of the slot record, damaged in each way that a chip decays or a cut leaves them, and the slots' own
// volumes where no copy holds.
#include <gtest/gtest.h>

#include "board/flash/firmware_slots.h"
#include "board/flash/firmware_volume.h"
#include "platform/support/strings.h"
#include "tests/update/firmware_images.h"

namespace {

using board::FIRMWARE_SLOT_RECORD;
using board::kRecordCopyOffsets;
using board::kSlotOffsets;
using board::StartReason;

constexpr size_t kRecordSize = sizeof(FIRMWARE_SLOT_RECORD);

// Reads without checking anything, so a damaged copy comes back as it lies in the flash.
FIRMWARE_SLOT_RECORD CopyAt(const TestFlash& flash, size_t offset) {
  return ByteReader(ByteSpan(flash.Content).subspan(offset)).Read<FIRMWARE_SLOT_RECORD>();
}

// With its checksum made to hold.
void PutCopy(TestFlash& flash, size_t offset, FIRMWARE_SLOT_RECORD record) {
  // The record is taken by value, so the caller's own keeps its old checksum. With a checksum that
  // holds, a test can put senseless contents in a copy and be sure that they are refused for what
  // they say.
  record.Checksum = board::FlashChecksum(board::ChecksummedBytes(record));
  CopyBytes(MutableByteSpan(flash.Content).subspan(offset), BytesOf(record));
}

// Flips a bit instead of setting a value, so the byte changes whatever it held. A second call at
// the same offset undoes the first.
void FlipBit(TestFlash& flash, size_t offset) {
  flash.Content[offset] ^= 0x10;
}

// The tests use 0xFF for an erased copy and 0 for a cleared one; neither may pass for a record.
void FillCopy(TestFlash& flash, size_t offset, uint8_t value) {
  std::fill_n(flash.Content.begin() + static_cast<ptrdiff_t>(offset), kRecordSize, value);
}

// A board updated once: the new release in the second slot and in force, the old one in the first.
void UpdateOnce(TestFlash& flash) {
  const ByteVector firmware = NewFirmware().Firmware;
  CopyBytes(MutableByteSpan(flash.Content).subspan(kSlotOffsets[1]), firmware);
  // Starts from the copy in force, so the first slot's entry is carried over. The result goes to
  // the other place with a higher sequence number, and the copy it came from stays as it was.
  FIRMWARE_SLOT_RECORD record = CopyAt(flash, kRecordCopyOffsets[1]);
  record.Slots[1] = {.Version = "1203",
                     .Length = static_cast<uint32_t>(firmware.size()),
                     .Checksum = board::FlashChecksum(firmware)};
  record.Active = 1;
  record.Sequence = 2;
  PutCopy(flash, kRecordCopyOffsets[0], record);
}

// The volume of the start lies in `bytes`.
std::optional<board::FirmwareStart> StartingFirmware(ByteVector& bytes) {
  const auto chip = board::FlashChip::Find();
  return board::FindStartingFirmware(*chip, [&](uint8_t number, size_t length) -> std::optional<ByteSpan> {
    // The buffer is used again for each slot that is asked for, so a second read replaces the
    // first slot's bytes. The caller has to keep `bytes` alive and unchanged for as long as it
    // looks at the volume of the start.
    bytes.resize(length);
    if (EFI_ERROR(chip->Read(kSlotOffsets[number], bytes))) return std::nullopt;
    return bytes;
  });
}

TEST(SlotRecord, TheLoaderStartsAWholeSlotWhateverBecameOfTheRecord) {
  const size_t later = kRecordCopyOffsets[1];
  const size_t earlier = kRecordCopyOffsets[0];
  // Makes a newer copy whose checksum holds and whose second slot is in force with a length that
  // cannot be. The loader has to pass it over for the older copy, which starts slot 0 with the
  // reason `Active`. For 0xFFFFF000, an end reckoned in 32 bits from a slot at 4096 or beyond
  // would wrap round to a small number and seem to fit.
  const auto impossible_length = [](uint32_t length) {
    return [length](TestFlash& flash) {
      FIRMWARE_SLOT_RECORD record = CopyAt(flash, kRecordCopyOffsets[1]);
      record.Sequence = 2;
      record.Active = 1;
      record.Slots[1].Length = length;
      PutCopy(flash, kRecordCopyOffsets[0], record);
    };
  };
  const struct {
    const char* Name;
    std::function<void(TestFlash&)> Damage;
    uint8_t Slot;
    StartReason Reason;
    std::string_view Version;
  } cases[] = {
      {"new board", [](TestFlash&) {}, 0, StartReason::Active, "1201"},
      {"new board, a bit flipped in the later copy", [=](TestFlash& f) { FlipBit(f, later + 20); }, 0,
       StartReason::Active, "1201"},
      {"new board of one copy, a bit flipped in it",
       [=](TestFlash& f) {
         // Neither copy holds now, so the slot has to be found by its volume alone.
         FillCopy(f, earlier, 0xFF);
         FlipBit(f, later + 5);
       },
       0, StartReason::NoRecord, "1201"},
      {"updated, a bit flipped in each copy",
       [=](TestFlash& f) {
         // With both copies lost, both slots are still whole, and the newer firmware is the one to
         // start: 1203 before 1201.
         UpdateOnce(f);
         FlipBit(f, earlier + 30);
         FlipBit(f, later + 9);
       },
       1, StartReason::NoRecord, "1203"},
      {"updated, both copies zeroed",
       [=](TestFlash& f) {
         UpdateOnce(f);
         FillCopy(f, earlier, 0);
         FillCopy(f, later, 0);
       },
       1, StartReason::NoRecord, "1203"},
      {"updated, both copies erased, the new slot damaged",
       [=](TestFlash& f) {
         UpdateOnce(f);
         FillCopy(f, earlier, 0xFF);
         FillCopy(f, later, 0xFF);
         // The newer volume is no longer whole, so the search without a record must settle for the
         // older one.
         FlipBit(f, kSlotOffsets[1] + 70000);
       },
       0, StartReason::NoRecord, "1201"},
      {"updated, the new slot damaged",
       [](TestFlash& f) {
         // Here the record holds and names slot 1, but the volume does not match it. That is a
         // fallback, told apart from a start without a record.
         UpdateOnce(f);
         FlipBit(f, kSlotOffsets[1] + 70000);
       },
       0, StartReason::Fallback, "1201"},
      {"a later copy whose slot lies past its place", impossible_length(board::kSlotSize + 4096), 0,
       StartReason::Active, "1201"},
      {"a later copy whose slot lies past the flash", impossible_length(0xFFFFF000), 0, StartReason::Active,
       "1201"},
      {"copies on either side of the wrap",
       [=](TestFlash& f) {
         UpdateOnce(f);
         FIRMWARE_SLOT_RECORD older = CopyAt(f, later);
         FIRMWARE_SLOT_RECORD newer = CopyAt(f, earlier);
         // Sequence numbers are compared round the wrap: 0 - 0xFFFFFFFF is 1 in 32 bits, so 0 is
         // the newer. A plain "greater than" would start the old firmware in slot 0.
         older.Sequence = UINT32_MAX;
         newer.Sequence = 0;
         PutCopy(f, later, older);
         PutCopy(f, earlier, newer);
       },
       1, StartReason::Active, "1203"},
  };
  for (const auto& [name, damage, slot, reason, version] : cases) {
    // A new flash for each case, so that no damage carries over.
    TestFlash& flash = AttachFlash();
    damage(flash);
    ByteVector bytes;
    const auto start = StartingFirmware(bytes);
    ASSERT_TRUE(start) << name;
    EXPECT_EQ(start->Slot, slot) << name;
    EXPECT_EQ(start->Reason, reason) << name;
    // Holds for starts without a record too: the record handed back then has to describe the slot
    // as its volume does.
    EXPECT_EQ(board::PrintableVersion(start->Record.Slots[slot]), AsciiToUnicodeString(version)) << name;
    EXPECT_TRUE(board::IsWholeVolume(start->Volume, start->Record.Slots[slot])) << name;
  }
}

TEST(SlotRecord, NothingStartsWhereNoSlotIsWhole) {
  // Both ways to a slot must end in nothing: by the record, whose two entries no longer match, and
  // by the search through the volumes.
  for (const bool with_record : {true, false}) {
    TestFlash& flash = AttachFlash();
    if (!with_record) {
      FillCopy(flash, kRecordCopyOffsets[0], 0);
      FillCopy(flash, kRecordCopyOffsets[1], 0);
    }
    FlipBit(flash, kSlotOffsets[0] + 9000);
    FlipBit(flash, kSlotOffsets[1] + 100);
    ByteVector bytes;
    EXPECT_FALSE(StartingFirmware(bytes)) << with_record;
  }
}

// What the loader prints of a version that the flash holds.
TEST(SlotRecord, AVersionIsPrintedWithoutItsControlCharacters) {
  // The escape character, the line ends and the byte 0xFF are dropped. What is left of the escape
  // sequence is plain text that no terminal acts upon.
  const board::FIRMWARE_SLOT slot{.Version = "\xff\x1b[2J\r\n"};
  EXPECT_EQ(board::PrintableVersion(slot), u"[2J");
}

}  // namespace
