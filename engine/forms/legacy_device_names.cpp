#include "engine/forms/legacy_device_names.h"

#include "engine/ifr/ifr_op.h"
#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "platform/support/config_hex.h"
#include "platform/support/device_path.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"

namespace {

constexpr size_t kLongestDescription = 50;

// A number in a node, by its distance from the node's start.
struct NodeField {
  uint8_t Offset;
  uint8_t Size;
};

// The nodes whose text is a format and up to two of their fields.
struct NodeText {
  uint8_t SubType;
  EFI_STRING_ID Format;
  NodeField First;
  NodeField Second;
};

constexpr NodeText kNodeTexts[] = {
    {MSG_SCSI_DP, STR_PLACE_SCSI, {4, 2}, {6, 2}},                    // target, unit
    {MSG_FIBRECHANNEL_DP, STR_PLACE_FIBRE_CHANNEL, {8, 8}, {16, 8}},  // world-wide name, unit
    {MSG_1394_DP, STR_PLACE_1394},
    {MSG_USB_DP, STR_PLACE_USB, {4, 1}},                 // parent port
    {MSG_I2O_DP, STR_PLACE_I2O, {4, 4}},                 // target id
    {MSG_INFINIBAND_DP, STR_PLACE_INFINIBAND, {40, 8}},  // device id
    {MSG_VENDOR_DP, STR_PLACE_VENDOR},
    {MSG_IPv4_DP, STR_PLACE_IPV4, {12, 2}},                        // local port
    {MSG_IPv6_DP, STR_PLACE_IPV6, {36, 2}},                        // local port
    {MSG_UART_DP, STR_PLACE_UART, {8, 8}},                         // baud rate
    {MSG_DEVICE_LOGICAL_UNIT_DP, STR_PLACE_LOGICAL_UNIT, {4, 1}},  // unit
    {MSG_SATA_DP, STR_PLACE_SATA_PORT, {4, 2}},                    // adapter port
    {MSG_ISCSI_DP, STR_PLACE_ISCSI, {8, 8}},                       // unit
};

uint64_t ReadField(const DevicePathNode& node, NodeField field) {
  return NumberFromBytes(SliceBytes(node.Bytes, field.Offset, field.Size));
}

bool IsSerialAta(size_t drive_number, std::span<const HDD_INFO> channels) {
  constexpr size_t kDrivesPerChannel = 2;
  constexpr size_t kSerialCapabilitiesWord = 76;
  constexpr uint16_t kSerialSpeeds = 0x0006;
  const size_t drive = drive_number - 1;
  if (drive / kDrivesPerChannel >= channels.size()) return false;
  const uint16_t word =
      channels[drive / kDrivesPerChannel].IdentifyDrive[drive % kDrivesPerChannel][kSerialCapabilitiesWord];
  return word != UINT16_MAX && (word & kSerialSpeeds) != 0;
}

std::optional<std::u16string> DescribeAtapi(const ATAPI_DEVICE_PATH& node, bool is_serial) {
  static constexpr EFI_STRING_ID kPlaces[] = {STR_PLACE_PRIMARY_MASTER, STR_PLACE_PRIMARY_SLAVE,
                                              STR_PLACE_SECONDARY_MASTER, STR_PLACE_SECONDARY_SLAVE};
  const size_t place = node.PrimarySecondary * 2 + node.SlaveMaster;
  if (is_serial) return FormatText(GetText(STR_PLACE_SATA), place);
  if (place >= std::size(kPlaces)) return std::nullopt;
  return GetText(kPlaces[place]);
}

std::u16string DescribeUsbClass(uint8_t device_class) {
  constexpr uint8_t kPhysical = 5;
  constexpr uint8_t kMassStorage = 8;
  EFI_STRING_ID format = STR_PLACE_USB_CLASS;
  if (device_class == kPhysical) format = STR_PLACE_USB_PHYSICAL;
  if (device_class == kMassStorage) format = STR_PLACE_USB_MASS_STORAGE;
  return FormatText(GetText(format), device_class);
}

std::optional<std::u16string> DescribeNode(const DevicePathNode& node, bool is_serial_ata) {
  constexpr size_t kEthernetAddressSize = 6;
  if (const auto atapi = node.As<ATAPI_DEVICE_PATH>(); atapi && node.SubType == MSG_ATAPI_DP) {
    return DescribeAtapi(*atapi, is_serial_ata);
  }
  if (const auto usb = node.As<USB_CLASS_DEVICE_PATH>(); usb && node.SubType == MSG_USB_CLASS_DP) {
    return DescribeUsbClass(usb->DeviceClass);
  }
  if (node.SubType == MSG_MAC_ADDR_DP) {
    return FormatText(GetText(STR_PLACE_MAC),
                      ToUpper(BytesToConfigHex(SliceBytes(node.Data(), 0, kEthernetAddressSize))));
  }
  const auto text = std::ranges::find(kNodeTexts, node.SubType, &NodeText::SubType);
  if (text == std::end(kNodeTexts)) return std::nullopt;
  return FormatText(GetText(text->Format), ReadField(node, text->First), ReadField(node, text->Second));
}

}  // namespace

std::optional<std::u16string> GetLegacyDevicePathDescription(EFI_HANDLE device, size_t drive_number,
                                                             std::span<const HDD_INFO> drives) {
  std::optional<std::u16string> description;
  for (const DevicePathNode& node : DevicePathNodes(DevicePathOfHandle(device))) {
    if (node.Type != MESSAGING_DEVICE_PATH) continue;
    if (const auto text = DescribeNode(node, IsSerialAta(drive_number, drives)))
      description = text->substr(0, kLongestDescription);
  }
  return description;
}
