/*
 * Gives the host machine drives, partitions and boot options, and records the loaders that run.
 * AddBootTarget puts a file on a shared drive, registers an image for it and stores an option that
 * points to it; the image, once started, adds itself to StartedLoaders(). BootOrder is left to
 * StoreBootOrder. Static state belongs to one run of the machine and is dropped at power-off,
 * except for the loaders' serial number.
 */
#include "tests/support/boot_targets.h"

#include <deque>

#include "generated/board_variables.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/partition_info.h"
#include "post/boot/launch.h"
#include "tests/host/handles.h"
#include "tests/host/images.h"
#include "tests/host/machine.h"

namespace {

constexpr uint8_t kLoaderDriveSlot = 9;

// One object serves both protocols. Callbacks get a pointer to one of its two bases, which lie at
// different addresses, so static_cast is needed to get back to the whole.
struct NamedDrive : EFI_DISK_INFO_PROTOCOL, EFI_COMPONENT_NAME2_PROTOCOL {
  uint32_t Port;
  uint32_t Device;
  const char16_t* Model;
};

void DescribeDrive(EFI_HANDLE drive, const EFI_GUID& interface, uint32_t port, const char16_t* model,
                   uint32_t device) {
  // A deque, because the installed protocols point into its elements: emplace_back leaves earlier
  // ones where they are.
  static std::deque<NamedDrive> drives;
  [[maybe_unused]] static const bool forgotten = host::AtPowerOff([] { drives.clear(); });
  NamedDrive& named = drives.emplace_back();
  named.Interface = interface;
  named.Port = port;
  named.Device = device;
  named.Model = model;
  named.Identify = [](EFI_DISK_INFO_PROTOCOL*, void*, uint32_t*) { return EFI_SUCCESS; };
  named.WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t* device) {
    *channel = static_cast<NamedDrive*>(self)->Port;
    *device = static_cast<NamedDrive*>(self)->Device;
    return EFI_SUCCESS;
  };
  named.GetControllerName = [](EFI_COMPONENT_NAME2_PROTOCOL* self, EFI_HANDLE, EFI_HANDLE, const char*,
                               const char16_t** name) {
    *name = static_cast<NamedDrive*>(self)->Model;
    return EFI_SUCCESS;
  };
  InstallProtocol<EFI_DISK_INFO_PROTOCOL>(drive, named);
  EFI_HANDLE driver = nullptr;
  InstallProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver, named);
  void* opened = nullptr;
  // Opening BY_DRIVER enters the new handle as the drive's managing agent, which is how a search
  // of the open protocol information gets from the drive to its name.
  gBS->OpenProtocol(drive, &EFI_DISK_INFO_PROTOCOL::kGuid, &opened, driver, drive,
                    EFI_OPEN_PROTOCOL_BY_DRIVER);
}

}  // namespace

std::vector<StartedLoader>& StartedLoaders() {
  static std::vector<StartedLoader> started;
  [[maybe_unused]] static const bool forgotten = host::AtPowerOff([] { started.clear(); });
  return started;
}

// A loader that saw no BootCurrent counts as 65535, so that positions match StartedLoaders(): 3,
// none, 1 gives {3, 65535, 1}.
std::vector<uint16_t> StartedOptions() {
  std::vector<uint16_t> numbers;
  for (const StartedLoader& loader : StartedLoaders())
    numbers.push_back(loader.BootCurrent.value_or(UINT16_MAX));
  return numbers;
}

void PutLoader(host::Drive& drive, std::u16string_view path, const BootTarget& target) {
  static uint32_t serial = 0;
  // The serial number makes each file's bytes differ, because the behaviour is registered under
  // the bytes and not under the path.
  const ByteVector content = ByteWriter().AsciiString("loader").Write(++serial).Take();
  drive.AddFile(path, content);
  // Makes its entry before the ending is chosen, so that a loader that halts the machine is
  // recorded too.
  const auto run = [exit_status = target.ExitStatus](EFI_HANDLE, EFI_LOADED_IMAGE_PROTOCOL& loaded) {
    StartedLoaders().push_back({ReadBootCurrent(),
                                ToVector({static_cast<uint8_t*>(loaded.LoadOptions), loaded.LoadOptionsSize}),
                                loaded.DeviceHandle});
    // Must not return: the next line reads the status that is absent here.
    if (!exit_status) host::EndFirmware(host::FirmwareState::Halted);
    return *exit_status;
  };
  host::RegisterImage(content, {run, target.LoadStatus});
}

// Number 10 gives the file \loader10.efi and the description "Target 10", both in decimal, while
// the variable's name is hexadecimal, Boot000A.
void AddBootTarget(uint16_t number, const BootTarget& target) {
  static host::Drive* loaders = nullptr;
  [[maybe_unused]] static const bool forgotten = host::AtPowerOff([] { loaders = nullptr; });
  if (loaders == nullptr) loaders = &host::Drive::Attach(host::PciPath(kLoaderDriveSlot));
  host::Drive& drive = *loaders;
  const std::u16string file = FormatText(u"\\loader%d.efi", number);
  PutLoader(drive, file, target);
  StoreBootOption(number, {target.Attributes, FormatText(u"Target %d", number),
                           ToVector(CreateFileDevicePath(drive.Handle, file).Bytes()), target.LoadOptions});
}

void StoreBootOption(uint16_t number, const LoadOption& option) {
  WriteVariable(BootOptionVariableName(number).c_str(), EFI_GLOBAL_VARIABLE, kVariableStoredRuntime,
                SerialiseLoadOption(option));
}

void StoreBootOrder(const std::vector<uint16_t>& order) {
  WriteVariable(u"BootOrder", EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, BytesOfElements(order));
}

std::vector<uint16_t> ReadBootOrder() {
  return ReadVariableArray<uint16_t>(u"BootOrder", EFI_GLOBAL_VARIABLE);
}

// The signature becomes the first byte of the GUID and the others stay zero. The partition number
// is always 1, so two partitions of one disk need different signatures to have different paths.
DevicePath PartitionPath(uint8_t signature, const DevicePath& disk) {
  const HARDDRIVE_DEVICE_PATH node{.Header = {MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, sizeof(node)},
                                   .PartitionNumber = 1,
                                   .Signature = {signature},
                                   .SignatureType = SIGNATURE_TYPE_GUID};
  return AppendDevicePath(disk.Bytes(), BytesOf(node));
}

host::Drive& AttachPartitionedDisk(const DevicePath& disk, uint8_t signature, PartitionTable table) {
  host::Drive& whole = host::Drive::Attach(disk);
  // Attach gives the whole disk a file system too; left there, it would be a second volume beside
  // the partition's.
  UninstallProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(whole.Handle, whole);
  return AttachPartition(disk, signature, table);
}

host::Drive& AttachPartition(const DevicePath& disk, uint8_t signature, PartitionTable table) {
  static std::deque<EFI_PARTITION_INFO_PROTOCOL> records;
  [[maybe_unused]] static const bool forgotten = host::AtPowerOff([] { records.clear(); });
  host::Drive& partition = host::Drive::Attach(PartitionPath(signature, disk));
  partition.Media.LogicalPartition = true;
  partition.Media.LastBlock /= 2;
  // Silent installs no record at all, whereas DataPartition installs one whose System is 0.
  if (table != PartitionTable::Silent) {
    InstallProtocol(partition.Handle, records.emplace_back(EFI_PARTITION_INFO_PROTOCOL{
                                          .Revision = EFI_PARTITION_INFO_PROTOCOL::kRevision,
                                          .Type = EFI_PARTITION_INFO_PROTOCOL::TypeGpt,
                                          .System = table == PartitionTable::SystemPartition}));
  }
  return partition;
}

void DescribeSataDrive(EFI_HANDLE drive, uint32_t port, const char16_t* model, uint32_t device) {
  DescribeDrive(drive, {}, port, model, device);
}

void DescribeNvmeDrive(EFI_HANDLE drive, const char16_t* model) {
  DescribeDrive(drive, EFI_DISK_INFO_NVME_INTERFACE_GUID, 0, model, 0);
}

void StoreBootTimeout(uint16_t seconds) {
  UpdateRecordVariable(TIMEOUT_VARIABLE{seconds});
}
