/*
 * Builds a table of eight texts, one for each connector, and formats its entries for display.
 * BuildStorageDeviceList walks the handles with disk information: NVMe drives fill the M.2 entries
 * in the order found, while ATA drives are identified and put at the entry whose label matches
 * their port. GetStorageEntryText reads the same table, so the list has to be built first; until
 * then each entry reads as not available.
 */
#include "gui/setup/board_info/storage_list.h"

#include <algorithm>
#include <array>

#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "gui/setup/board_info/platform_type.h"
#include "gui/setup/board_info/value_texts.h"
#include "platform/support/disks.h"
#include "platform/support/pool.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/disk_info.h"
#include "post/boot/drive_ports.h"

namespace {

constexpr size_t kSataPortCount = 6;

// Laid over the 256 words of the ATA identify data. The reserved arrays put the model at word 27,
// the sector counts at words 60 and 100, and the sector layout at word 106.
struct [[gnu::packed]] ATA_IDENTIFY_DATA {
  uint16_t Configuration;
  uint16_t Reserved1[26];
  // The two bytes of each word are swapped.
  uint8_t Model[40];
  uint16_t Reserved2[13];
  uint32_t Sectors28;
  uint16_t Reserved3[21];
  uint16_t CommandSets;
  uint16_t Reserved4[16];
  uint64_t Sectors48;
  uint16_t Reserved5[2];
  uint16_t SectorLayout;
  uint16_t Reserved6[10];
  uint32_t WordsInSector;
  uint16_t Reserved7[137];
};
// Catches a miscounted reserved array at build time, since it would shift the fields behind it.
static_assert(sizeof(ATA_IDENTIFY_DATA) == 512 && offsetof(ATA_IDENTIFY_DATA, WordsInSector) == 2 * 117);

constexpr uint16_t kAtapiDevice = 1 << 15;
constexpr uint16_t kSupports48BitAddresses = 1 << 10;
// The word is valid, and says that sectors are longer than usual.
constexpr uint16_t kLongSectorMask = 0xD000;
// Bit 14 set with bit 15 clear marks the word as valid, and bit 12 the long sectors. 0x6000 is
// valid too but masks to 0x4000, so such a drive counts in 512 bytes.
constexpr uint16_t kLongSectors = 0x5000;
constexpr uint64_t kUsualSectorSize = 512;
constexpr uint64_t kTenthOfMegabyte = 100'000;
constexpr uint64_t kTenthOfGigabyte = 100'000'000;

// Empty where no drive is connected.
std::array<std::u16string, kStorageEntryCount> gDrives;

// In gigabytes of 10^9 bytes, with one decimal; a drive smaller than a tenth of that in megabytes.
std::u16string FormatCapacity(uint64_t bytes) {
  const bool small = bytes < kTenthOfGigabyte;
  // Rounds down: 500,107,862,016 bytes are 5001 tenths, or 500.1GB, and 64,000,000 bytes are 640
  // tenths, or 64.0MB.
  const uint64_t tenths = bytes / (small ? kTenthOfMegabyte : kTenthOfGigabyte);
  return FormatText(small ? u"%ld.%dMB" : u"%ld.%dGB", tenths / 10, static_cast<int>(tenths % 10));
}

std::optional<ATA_IDENTIFY_DATA> Identify(EFI_DISK_INFO_PROTOCOL& disk) {
  // Other interfaces answer Identify with data in another layout.
  if (disk.Interface != EFI_DISK_INFO_AHCI_INTERFACE_GUID &&
      disk.Interface != EFI_DISK_INFO_IDE_INTERFACE_GUID)
    return std::nullopt;
  uint32_t size = sizeof(ATA_IDENTIFY_DATA);
  Buffer answer;
  const auto ask = [&] {
    return answer.Resize(size) ? disk.Identify(&disk, answer.data(), &size) : EFI_OUT_OF_RESOURCES;
  };
  EFI_STATUS status = ask();
  // The size goes in as room and comes back as the size needed, so the second try allocates
  // enough.
  if (status == EFI_BUFFER_TOO_SMALL) status = ask();
  if (EFI_ERROR(status) || size < sizeof(ATA_IDENTIFY_DATA)) return std::nullopt;
  return ByteReader(answer).Read<ATA_IDENTIFY_DATA>();
}

std::u16string DriveText(const ATA_IDENTIFY_DATA& drive) {
  std::u16string model;
  // Flipping the lowest bit of the index undoes the swap: bytes stored as "DW C" are read as "WDC
  // ".
  for (size_t i = 0; i < sizeof(drive.Model) && drive.Model[i ^ 1] != 0; ++i) model += drive.Model[i ^ 1];
  model = WithoutTrailingBlanks(model);
  if ((drive.Configuration & kAtapiDevice) != 0) return model + u" ATAPI";

  const uint64_t sectors =
      (drive.CommandSets & kSupports48BitAddresses) != 0 ? drive.Sectors48 : drive.Sectors28;
  const bool long_sectors = (drive.SectorLayout & kLongSectorMask) == kLongSectors;
  // The drive counts words: 2048 of them make a sector of 4096 bytes.
  const uint64_t sector_size = long_sectors ? drive.WordsInSector * sizeof(uint16_t) : kUsualSectorSize;
  return FormatText(u"%s (%s)", model, FormatCapacity(sectors * sector_size));
}

std::optional<uint64_t> GetCapacity(EFI_HANDLE handle) {
  const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  if (block_io == nullptr || !block_io->Media->MediaPresent) return std::nullopt;
  // LastBlock is a number from zero, so the count is one more.
  return (block_io->Media->LastBlock + 1) * block_io->Media->BlockSize;
}

// An NVMe drive sits in an M.2 socket; its bus driver knows its model.
std::u16string NvmeDriveText(EFI_HANDLE handle) {
  std::u16string text = GetDiskName(handle);
  if (const auto capacity = GetCapacity(handle)) text += FormatText(u" (%s)", FormatCapacity(*capacity));
  return text;
}

// A controller other than the chipset's has its channels wired to the ports in order.
std::optional<DrivePort> PortOnOtherController(EFI_HANDLE handle, EFI_DISK_INFO_PROTOCOL& disk) {
  const EFI_HANDLE controller =
      LocateDevice(EFI_PCI_IO_PROTOCOL::kGuid, DevicePath(DevicePathOfHandle(handle)));
  uint32_t channel = 0;
  uint32_t device = 0;
  if (controller == nullptr ||
      GetStorageControllerKind(*HandleProtocol<EFI_PCI_IO_PROTOCOL>(controller)) != kOtherStorageController ||
      EFI_ERROR(disk.WhichIde(&disk, &channel, &device)) || channel >= kSataPortCount)
    return std::nullopt;
  return DrivePort{DrivePort::Connector::Sata, static_cast<uint8_t>(channel + 1)};
}

DrivePort PortOfEntry(size_t index) {
  // Entries 0 to 5 are SATA 1 to 6; entries 6 and 7 are M.2 sockets 1 and 2.
  if (index < kSataPortCount) return {DrivePort::Connector::Sata, static_cast<uint8_t>(index + 1)};
  return {DrivePort::Connector::M2, static_cast<uint8_t>(index - kSataPortCount + 1)};
}

}  // namespace

void BuildStorageDeviceList() {
  gDrives = {};
  for (const EFI_HANDLE handle : LocateHandles<EFI_DISK_INFO_PROTOCOL>()) {
    EFI_DISK_INFO_PROTOCOL& disk = *HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    if (disk.Interface == EFI_DISK_INFO_NVME_INTERFACE_GUID) {
      const auto free = std::find(gDrives.begin() + kSataPortCount, gDrives.end(), u"");
      // With both sockets taken, a further NVMe drive is left out.
      if (free != gDrives.end()) *free = NvmeDriveText(handle);
      continue;
    }
    const std::optional<ATA_IDENTIFY_DATA> drive = Identify(disk);
    if (!drive) continue;
    const std::optional<DrivePort> own_port = GetSataPortNumber(handle);
    const std::optional<DrivePort> port = own_port ? own_port : PortOnOtherController(handle, disk);
    for (size_t i = 0; port && i < gDrives.size(); ++i) {
      // Labels are compared so that a drive's own port may be a socket as well. A known port
      // overwrites what is there, while a guess from the channel fills an empty entry, so the
      // outcome does not hang on which of the two is found first.
      if (PortOfEntry(i).Label() == port->Label() && (own_port || gDrives[i].empty()))
        gDrives[i] = DriveText(*drive);
    }
  }
}

std::u16string GetStorageEntryText(size_t index) {
  return FormatText(u"%s%s: %s%s", kNormalColorCode, PortOfEntry(index).Label(), kListValueColorCode,
                    gDrives[index].empty() ? GetText(STR_NOT_AVAILABLE) : gDrives[index]);
}
