#include "post/boot/drive_ports.h"

#include <array>

#include "platform/hardware/hardware.h"
#include "platform/support/disks.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_io.h"
#include "post/hooks/cpu_generation.h"

namespace {

// Connectors by channel.
using PortTable = std::array<uint8_t, 8>;
constexpr PortTable kIdePorts = {1, 2, 3, 4, 5, 6, 9, 1};
constexpr PortTable kChipsetPorts = {1, 2, 5, 6, 3, 4, 7, 8};
constexpr PortTable kProcessorPorts = {5, 6, 5, 6, 1, 1, 1, 1};

// PCI device id in the upper half, vendor in the lower.
constexpr uint32_t kChipsetControllers[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
constexpr uint16_t kProcessorControllers[] = {0x7901, 0x7904};
constexpr uint8_t kIntegratedControllerDevice = 0x11;
constexpr uint8_t kSecondIdeFunction = 5;

// The inputs that read low while a channel is routed to an M.2 socket.
constexpr uint64_t kSecondSocketPin = 0xFED81576;
constexpr uint64_t kSecondSocketPinOnEarlyProcessors = 0xFED81632;
constexpr uint64_t kFirstSocketSelectPin = 0xFED8161A;
constexpr uint64_t kFirstSocketSelectPinIntegrated = 0xFED81676;
constexpr uint64_t kFirstSocketPresentPin = 0xFED816D2;
constexpr uint32_t kSecondSocketChannel = 4;

struct PciLocation {
  uint8_t Function = 0;
  uint8_t Device = 0;

  bool Is(uint8_t device, uint8_t function) const { return Device == device && Function == function; }
};

struct DrivePlace {
  PciLocation Controller;
  uint8_t BusSubType = 0;
};

bool IsPinLow(uint64_t pin) {
  constexpr uint8_t kLevelBits = 0x81;
  return (hardware::ReadMemory8(pin) & kLevelBits) == 0;
}

std::optional<DrivePort> SataPort(const PortTable& table, size_t channel) {
  if (channel >= table.size()) return std::nullopt;
  return DrivePort{DrivePort::Connector::Sata, table[channel]};
}

DrivePlace FindDrivePlace(const DevicePath& path) {
  DrivePlace place;
  for (const DevicePathNode& node : path.Nodes()) {
    if (node.Type == END_DEVICE_PATH_TYPE) break;
    if (node.Is(HARDWARE_DEVICE_PATH, HW_PCI_DP))
      place.Controller = ByteReader(node.Data()).Read<PciLocation>();
    if (node.Type == MESSAGING_DEVICE_PATH) place.BusSubType = node.SubType;
  }
  return place;
}

std::optional<uint32_t> ReadControllerId(const DevicePath& path) {
  const EFI_HANDLE controller = LocateDevice(EFI_PCI_IO_PROTOCOL::kGuid, path);
  if (controller == nullptr) return std::nullopt;
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(controller);
  uint32_t id = 0;
  if (EFI_ERROR(pci->PciRead(pci, EfiPciIoWidthUint32, 0, 1, &id))) return std::nullopt;
  return id;
}

std::optional<DrivePort> ChipsetPort(uint32_t channel) {
  if (channel == kSecondSocketChannel) {
    const bool early = GetCpuGeneration() <= CpuGeneration::Second;
    if (IsPinLow(early ? kSecondSocketPinOnEarlyProcessors : kSecondSocketPin))
      return DrivePort{DrivePort::Connector::M2, 2};
  }
  return SataPort(kChipsetPorts, channel);
}

std::optional<DrivePort> ProcessorPort(uint32_t channel, uint64_t select_pin, uint32_t socket_channel) {
  if (channel == socket_channel && IsPinLow(select_pin) && IsPinLow(kFirstSocketPresentPin))
    return DrivePort{DrivePort::Connector::M2, 1};
  return SataPort(kProcessorPorts, channel);
}

std::optional<DrivePort> AhciPort(PciLocation controller, uint32_t id, uint32_t channel) {
  if (controller.Is(0, 1) && std::ranges::count(kChipsetControllers, id) != 0) return ChipsetPort(channel);
  if (controller.Is(kIntegratedControllerDevice, 0))
    return ProcessorPort(channel, kFirstSocketSelectPinIntegrated, 1);
  if (std::ranges::count(kProcessorControllers, id >> 16) == 0) return std::nullopt;
  if (controller.Is(0, 2)) return ProcessorPort(channel, kFirstSocketSelectPin, 3);
  if (controller.Is(0, 0)) return ProcessorPort(channel, kFirstSocketSelectPin, 1);
  return std::nullopt;
}

}  // namespace

std::u16string DrivePort::Label() const {
  return FormatText(Kind == Connector::M2 ? u"M.2_%d" : u"SATA6G_%d", Number);
}

std::optional<DrivePort> GetSataPortNumber(EFI_HANDLE disk) {
  const DevicePath path(DevicePathOfHandle(disk));
  const DrivePlace place = FindDrivePlace(path);
  auto* disk_info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
  uint32_t channel = 0;
  uint32_t device = 0;
  if (disk_info == nullptr || EFI_ERROR(disk_info->WhichIde(disk_info, &channel, &device)))
    return std::nullopt;

  if (place.BusSubType == MSG_NVME_NAMESPACE_DP) return std::nullopt;
  if (place.BusSubType == MSG_ATAPI_DP) {
    const size_t first = place.Controller.Function == kSecondIdeFunction ? 4 : 0;
    return SataPort(kIdePorts, first + channel + 2 * size_t{device});
  }
  const auto id = ReadControllerId(path);
  return id ? AhciPort(place.Controller, *id, channel) : std::nullopt;
}
