#include "tools/flash/flash_image.h"

#include <zlib.h>

#include "board/flash/slot_record.h"
#include "tools/common/files.h"

namespace tools {
namespace {

using namespace board;

// As the platform's CalculateCrc32 makes it.
uint32_t Checksum(ByteSpan bytes) {
  return static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace

ByteVector FactoryFlash(ByteSpan volume, const std::string& version) {
  if (volume.size() > kSlotSize || volume.size() % kFlashSectorSize != 0)
    Fail("flash", "the firmware volume does not fit a slot");
  FIRMWARE_SLOT slot{.Length = static_cast<uint32_t>(volume.size()), .Checksum = Checksum(volume)};
  if (version.size() > sizeof(slot.Version)) Fail("flash", "\"" + version + "\" is too long");
  version.copy(slot.Version, version.size());

  FIRMWARE_SLOT_RECORD record{.Signature = kSlotRecordSignature, .Active = 0};
  ByteVector flash(kFlashSize, 0xFF);
  for (size_t number = 0; number < kSlotCount; ++number) {
    record.Slots[number] = slot;
    CopyBytes(MutableByteSpan(flash).subspan(kSlotOffsets[number]), volume);
  }
  // Both copies, the second the later: one that decays leaves the other in force.
  for (size_t copy = 0; copy < std::size(kRecordCopyOffsets); ++copy, ++record.Sequence) {
    record.Checksum = Checksum(ChecksummedBytes(record));
    CopyBytes(MutableByteSpan(flash).subspan(RecordCopyOffset(record.Sequence)), BytesOf(record));
  }
  return flash;
}

}  // namespace tools
