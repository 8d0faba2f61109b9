#include "post/health/device_path_text.h"

#include "platform/support/device_path.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"

namespace {

constexpr uint8_t kPcCardSubType = 0x02;
constexpr uint8_t kSeparatorType = 0xFF;

using NodeText = std::optional<std::u16string>;

// A node that is too short for its record reads as zeros.
template <typename Record>
Record FieldsOf(const DevicePathNode& node) {
  return node.As<Record>().value_or(Record{});
}

std::u16string VendorText(const char16_t* kind, const DevicePathNode& node) {
  return FormatText(u"Ven%s(%g)\\", kind, FieldsOf<VENDOR_DEVICE_PATH>(node).Guid);
}

NodeText HardwareText(const DevicePathNode& node) {
  switch (node.SubType) {
    case HW_PCI_DP: {
      const auto pci = FieldsOf<PCI_DEVICE_PATH>(node);
      return FormatText(u"PCI(%X|%X)\\", pci.Device, pci.Function);
    }
    case kPcCardSubType:
      return FormatText(u"Pccard(Socket %x)\\", ByteReader(node.Data()).Read<uint8_t>());
    case HW_VENDOR_DP:
      return VendorText(u"Hw", node);
    default:
      return std::nullopt;
  }
}

NodeText MessagingText(const DevicePathNode& node) {
  switch (node.SubType) {
    case MSG_ATAPI_DP: {
      const auto ata = FieldsOf<ATAPI_DEVICE_PATH>(node);
      return FormatText(u"ATA(%s,%s)\\", ata.PrimarySecondary == 0 ? u"Pri" : u"Sec",
                        ata.SlaveMaster == 0 ? u"Ma" : u"Sl");
    }
    case MSG_SCSI_DP: {
      const auto scsi = FieldsOf<SCSI_DEVICE_PATH>(node);
      return FormatText(u"SCSI(%x,%x)\\", +scsi.Pun, +scsi.Lun);
    }
    case MSG_USB_DP: {
      const auto usb = FieldsOf<USB_DEVICE_PATH>(node);
      return FormatText(u"USB(%x,%x)\\", usb.ParentPortNumber, usb.InterfaceNumber);
    }
    case MSG_VENDOR_DP:
      return VendorText(u"Msg", node);
    default:
      return std::nullopt;
  }
}

std::u16string PartitionText(const HARDDRIVE_DEVICE_PATH& partition) {
  const uint32_t number = partition.PartitionNumber;
  ByteReader signature(partition.Signature);
  switch (partition.SignatureType) {
    case SIGNATURE_TYPE_MBR:
      return FormatText(u"HD(Part%d,Sig%08X)", number, signature.Read<uint32_t>());
    case SIGNATURE_TYPE_GUID:
      return FormatText(u"HD(Part%d,Sig%g)", number, signature.Read<EFI_GUID>());
    default:
      return FormatText(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, partition.MBRType,
                        partition.SignatureType);
  }
}

NodeText MediaText(const DevicePathNode& node) {
  switch (node.SubType) {
    case MEDIA_HARDDRIVE_DP:
      return PartitionText(FieldsOf<HARDDRIVE_DEVICE_PATH>(node));
    case MEDIA_CDROM_DP:
      return FormatText(u"CDROM(Entry%x)\\", ByteReader(node.Data()).Read<uint32_t>());
    case MEDIA_VENDOR_DP:
      return VendorText(u"Media", node);
    case MEDIA_FILEPATH_DP:
      return TextFromBytes(node.Data());
    default:
      return std::nullopt;
  }
}

NodeText KnownNodeText(const DevicePathNode& node) {
  switch (node.Type) {
    case HARDWARE_DEVICE_PATH:
      return HardwareText(node);
    case MESSAGING_DEVICE_PATH:
      return MessagingText(node);
    case MEDIA_DEVICE_PATH:
      return MediaText(node);
    case ACPI_DEVICE_PATH:
    case END_DEVICE_PATH_TYPE:
      return u"";
    case kSeparatorType:
      return u"|";
    default:
      return std::nullopt;
  }
}

}  // namespace

std::u16string DevicePathToText(ByteSpan path) {
  constexpr size_t kLongestText = 511;
  std::u16string text;
  for (const DevicePathNode& node : DevicePathNodes(path)) {
    text +=
        KnownNodeText(node).value_or(FormatText(u"DevicePath(Type %x, SubType %x)", node.Type, node.SubType));
    if (node.Is(kSeparatorType, END_ENTIRE_DEVICE_PATH_SUBTYPE)) break;
  }
  return text.substr(0, kLongestText);
}
