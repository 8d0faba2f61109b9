#include "board/boot/boot_options.h"

#include <algorithm>
#include <map>

#include "board/legacy/legacy_bios.h"
#include "platform/support/disks.h"
#include "platform/support/file.h"
#include "platform/support/load_option.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "platform/uefi/block_io.h"

namespace board {
namespace {

constexpr char16_t kBootOrderName[] = u"BootOrder";
constexpr uint32_t LOAD_OPTION_CATEGORY_APP = 0x100;

// The optional data by which the board knows its own options. It starts with zeros, so that a loader takes it
// for an empty command line.
constexpr EFI_GUID kOwnOptionMark = "00000000-6B1D-4F52-9C3A-7E58D0A4B217"_guid;

std::map<uint16_t, std::optional<LoadOption>> ReadOptions() {
  std::map<uint16_t, std::optional<LoadOption>> options;
  for (const auto& [name, guid] : ListVariables()) {
    if (guid != EFI_GLOBAL_VARIABLE || !name.starts_with(u"Boot")) continue;
    const auto number = static_cast<uint16_t>(StringToNumber(name.substr(4), NumberBase::Hexadecimal));
    if (name != BootOptionVariableName(number)) continue;
    const auto value = ReadVariable(name.c_str(), guid);
    options[number] = value ? ParseLoadOption(*value) : std::nullopt;
  }
  return options;
}

// The virtual machine's own firmware adds its menu at every start, and our boot flow would run it.
bool IsStockMenu(const LoadOption& option) {
  const auto nodes = DevicePathNodes(option.FilePathList);
  return (option.Attributes & LOAD_OPTION_CATEGORY_APP) != 0 && !nodes.empty() &&
         nodes.back().Is(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP);
}

// The partition's node, when that alone tells it from every other: copies of a disk share their signatures.
std::optional<HARDDRIVE_DEVICE_PATH> AsPartition(const DevicePathNode& node) {
  return node.Is(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP) ? node.As<HARDDRIVE_DEVICE_PATH>() : std::nullopt;
}

// The partition that a handle's path ends at.
std::optional<HARDDRIVE_DEVICE_PATH> PartitionOf(EFI_HANDLE handle) {
  const auto nodes = DevicePathNodes(DevicePathOfHandle(handle));
  return !nodes.empty() ? AsPartition(nodes.back()) : std::nullopt;
}

std::optional<DevicePath> UniquePartitionPath(EFI_HANDLE volume) {
  const auto own = PartitionOf(volume);
  if (!own) return std::nullopt;
  for (const EFI_HANDLE handle : LocateHandles<EFI_DEVICE_PATH_PROTOCOL>()) {
    const auto other = PartitionOf(handle);
    if (handle != volume && other && IsSamePartition(*own, *other)) return std::nullopt;
  }
  return DevicePath(BytesOf(*own));
}

LoadOption MakeOption(std::u16string description, const DevicePath& path) {
  return {LOAD_OPTION_ACTIVE, std::move(description), ToVector(path.Bytes()),
          ToVector(BytesOf(kOwnOptionMark))};
}

// An installed system is named by its partition, wherever the disk is plugged in; a stick by its port.
LoadOption DescribeVolume(EFI_HANDLE volume) {
  if (const auto partition = !IsOnUsb(volume) ? UniquePartitionPath(volume) : std::nullopt) {
    return MakeOption(
        u"UEFI OS",
        AppendDevicePath(partition->Bytes(), CreateFileDevicePath(nullptr, kRemovableMediaBootFile).Bytes()));
  }
  return MakeOption(FormatText(u"UEFI: %s", GetDiskName(volume)), DevicePath(DevicePathOfHandle(volume)));
}

// A drive that this firmware names better than an earlier one did keeps its option, the user's switch and
// its place in the order.
void RenameOption(uint16_t number, const LoadOption& option, const std::u16string& description) {
  if (option.Description == description) return;
  LoadOption renamed = option;
  renamed.Description = description;
  WriteVariable(BootOptionVariableName(number).c_str(), EFI_GLOBAL_VARIABLE, kVariableStoredRuntime,
                SerialiseLoadOption(renamed));
}

// Fixed disks first, so that a stick left in at the first power-on does not take over the machine.
std::vector<LoadOption> DescribeDevices() {
  std::vector<LoadOption> options;
  for (const bool usb : {false, true}) {
    for (const EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
      if (IsOnUsb(volume) == usb && File::OpenVolume(volume).Open(kRemovableMediaBootFile))
        options.push_back(DescribeVolume(volume));
    }
  }
  for (const LegacyBootGroup& group : ListLegacyBootGroups())
    options.push_back(MakeOption(group.Name, group.Path));
  return options;
}

std::optional<LoadOption> ReadBootOption(uint16_t number) {
  const auto value = ReadVariable(BootOptionVariableName(number).c_str(), EFI_GLOBAL_VARIABLE);
  return value ? ParseLoadOption(*value) : std::nullopt;
}

std::optional<LoadOption> FirstBootOption() {
  const std::vector<uint16_t> next = ReadVariableArray<uint16_t>(u"BootNext", EFI_GLOBAL_VARIABLE);
  if (next.size() == 1) return ReadBootOption(next.front());
  for (const uint16_t number : ReadVariableArray<uint16_t>(kBootOrderName, EFI_GLOBAL_VARIABLE)) {
    auto option = ReadBootOption(number);
    // The platform puts its menu back at every start, and it is removed again before the boot.
    if (option && (option->Attributes & LOAD_OPTION_ACTIVE) != 0 && !IsStockMenu(*option)) return option;
  }
  return std::nullopt;
}

}  // namespace

std::optional<DevicePath> FirstBootTarget() {
  const auto option = FirstBootOption();
  if (!option || IsStockMenu(*option)) return std::nullopt;
  return DevicePath(option->FilePathList);
}

bool IsBootTargetConnected(const DevicePath& path) {
  const auto nodes = path.Nodes();
  if (nodes.empty()) return false;
  if (const auto partition = AsPartition(nodes.front())) {
    return std::ranges::any_of(LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(), [&](EFI_HANDLE volume) {
      const auto own = PartitionOf(volume);
      return own && IsSamePartition(*own, *partition);
    });
  }
  // A path to a whole disk, as the platform writes for a drive it found: a file system on one of its
  // partitions.
  if (const EFI_HANDLE disk = LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, path, PathMatch::Whole)) {
    return std::ranges::any_of(LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(), [&](EFI_HANDLE volume) {
      return StartsWithDevicePath(DevicePathOfHandle(volume), DevicePathOfHandle(disk));
    });
  }
  return LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path) != nullptr;
}

void UpdateBootOptions(bool every_device_connected) {
  const std::vector<uint16_t> stored_order = ReadVariableArray<uint16_t>(kBootOrderName, EFI_GLOBAL_VARIABLE);
  std::vector<uint16_t> order = stored_order;
  std::vector<LoadOption> missing = DescribeDevices();
  auto options = ReadOptions();

  std::erase_if(options, [&](const auto& entry) {
    const auto& [number, option] = entry;
    if (!option) return false;
    const bool own = SameBytes(option->OptionalData, BytesOf(kOwnOptionMark));
    const auto device =
        own ? std::ranges::find(missing, option->FilePathList, &LoadOption::FilePathList) : missing.end();
    if (device != missing.end()) {
      RenameOption(number, *option, device->Description);
      missing.erase(device);
      return false;
    }
    if (own ? !every_device_connected : !IsStockMenu(*option)) return false;
    DeleteVariable(BootOptionVariableName(number).c_str(), EFI_GLOBAL_VARIABLE);
    std::erase(order, number);
    return true;
  });

  // 0 is left to the stock menu, which would otherwise wander.
  uint16_t number = 0;
  for (const LoadOption& option : missing) {
    do ++number;
    while (options.contains(number));
    if (EFI_ERROR(WriteVariable(BootOptionVariableName(number).c_str(), EFI_GLOBAL_VARIABLE,
                                kVariableStoredRuntime, SerialiseLoadOption(option))))
      continue;
    std::erase(order, number);
    order.push_back(number);
  }
  if (order != stored_order)
    WriteVariable(kBootOrderName, EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, BytesOfElements(order));
}

}  // namespace board
