#include "board/legacy/legacy_bios.h"

#include "board/console/status_log.h"
#include "board/storage/drives.h"
#include "generated/board_variables.h"
#include "platform/hardware/hardware.h"
#include "platform/support/disks.h"
#include "platform/support/legacy_group.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/legacy_bios.h"

namespace board {
namespace {

struct DeviceKind {
  BBS_DEVICE_TYPE Type;
  const char* Name;
};

constexpr DeviceKind kDeviceKinds[] = {{BBS_HARDDISK, "Hard Drive"}, {BBS_CDROM, "CD/DVD Drive"}};

constexpr uint16_t kNameSegment = 0xE000;
constexpr size_t kNameSize = 64;
constexpr uint32_t kOpticalBlockSize = 2048;

std::vector<BBS_TABLE> gBbsTable;

EFI_STATUS LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, void*) {
  std::u16string line = u"legacy boot: priorities";
  for (const BBS_TABLE& device : gBbsTable) line += FormatText(u" %X", +device.BootPriority);
  Log(line);
  return EFI_DEVICE_ERROR;
}

EFI_STATUS GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, uint16_t* drive_count, HDD_INFO** drives,
                      uint16_t* device_count, BBS_TABLE** devices) {
  *drive_count = 0;
  *drives = nullptr;
  *device_count = static_cast<uint16_t>(gBbsTable.size());
  *devices = gBbsTable.data();
  return EFI_SUCCESS;
}

EFI_LEGACY_BIOS_PROTOCOL gLegacyBios{nullptr, nullptr, nullptr, nullptr, LegacyBoot, nullptr, GetBbsInfo};

void AddDevice(EFI_HANDLE drive) {
  BBS_TABLE device{};
  device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
  device.DeviceType = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(drive)->Media->BlockSize == kOpticalBlockSize
                          ? BBS_CDROM
                          : BBS_HARDDISK;
  device.DescStringSegment = kNameSegment;
  device.DescStringOffset = static_cast<uint16_t>(gBbsTable.size() * kNameSize);
  device.Handle = drive;

  uint64_t address = device.DescriptionAddress();
  for (const char16_t character : GetDiskName(drive).substr(0, kNameSize - 1) + u'\0')
    hardware::WriteMemory8(address++, static_cast<uint8_t>(character));
  gBbsTable.push_back(device);
}

bool IsOfType(uint16_t index, uint32_t type) {
  return index < gBbsTable.size() && gBbsTable[index].DeviceType == type;
}

// The stored entries that still name such a device, in the user's order, and then the new devices.
LegacyGroup UpdatedGroup(uint32_t type, const std::vector<LegacyGroup>& stored) {
  const auto found = std::ranges::find(stored, type, &LegacyGroup::DeviceType);
  LegacyGroup group = found != stored.end() ? *found : LegacyGroup{type, {}};
  std::erase_if(group.Entries, [type](uint16_t entry) { return !IsOfType(BbsIndexOf(entry), type); });
  for (uint16_t index = 0; index < gBbsTable.size(); ++index) {
    if (IsOfType(index, type) && std::ranges::count(group.Entries, index, BbsIndexOf) == 0)
      group.Entries.push_back(index);
  }
  return group;
}

void UpdateLegacyDevOrder() {
  const Buffer stored = ReadVariable(kLegacyDevOrderName, kLegacyDevOrderGuid).value_or(Buffer());
  ByteWriter value;
  for (const DeviceKind& kind : kDeviceKinds) {
    const LegacyGroup group = UpdatedGroup(kind.Type, ReadLegacyGroups(stored).Groups);
    if (!group.Entries.empty()) value.Bytes(group.Bytes());
  }
  WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, kVariableStoredRuntime, value.View());
}

}  // namespace

void InstallLegacyBios() {
  gBbsTable.clear();
  const auto setup = ReadRecordVariable<SETUP_VARIABLE>();
  if (!setup || setup->CsmLaunch != AutoSwitchOption::Enabled) return;
  for (const EFI_HANDLE drive : ListDrives()) AddDevice(drive);
  UpdateLegacyDevOrder();
  InstallProtocolOnNewHandle(gLegacyBios);
}

std::vector<LegacyBootGroup> ListLegacyBootGroups() {
  std::vector<LegacyBootGroup> groups;
  // A table from a start that left the module off lists nothing that could boot.
  if (LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>() != &gLegacyBios) return groups;
  for (const auto& [type, name] : kDeviceKinds) {
    if (std::ranges::none_of(gBbsTable,
                             [type = type](const BBS_TABLE& device) { return device.DeviceType == type; }))
      continue;
    constexpr uint16_t kNoStatusFlags = 0;
    ByteWriter node;
    node.Write<uint16_t>(type).Write(kNoStatusFlags).AsciiString(name);
    groups.push_back(
        {AsciiToUnicodeString(name), AppendDevicePathNode({}, BBS_DEVICE_PATH, BBS_BBS_DP, node.View())});
  }
  return groups;
}

}  // namespace board
