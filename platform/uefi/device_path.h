// Device paths: the node header and the nodes that the firmware looks into.
#pragma once

#include "platform/uefi/status.h"

struct [[gnu::packed]] EFI_DEVICE_PATH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "09576E91-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint8_t Type;
  uint8_t SubType;
  uint16_t Length;
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);

inline constexpr uint8_t HARDWARE_DEVICE_PATH = 0x01;
inline constexpr uint8_t HW_PCI_DP = 0x01;
inline constexpr uint8_t HW_MEMMAP_DP = 0x03;
inline constexpr uint8_t HW_VENDOR_DP = 0x04;
inline constexpr uint8_t HW_CONTROLLER_DP = 0x05;

inline constexpr uint8_t ACPI_DEVICE_PATH = 0x02;
inline constexpr uint8_t ACPI_DP = 0x01;

inline constexpr uint8_t MESSAGING_DEVICE_PATH = 0x03;
inline constexpr uint8_t MSG_ATAPI_DP = 0x01;
inline constexpr uint8_t MSG_SCSI_DP = 0x02;
inline constexpr uint8_t MSG_FIBRECHANNEL_DP = 0x03;
inline constexpr uint8_t MSG_1394_DP = 0x04;
inline constexpr uint8_t MSG_USB_DP = 0x05;
inline constexpr uint8_t MSG_I2O_DP = 0x06;
inline constexpr uint8_t MSG_INFINIBAND_DP = 0x09;
inline constexpr uint8_t MSG_VENDOR_DP = 0x0A;
inline constexpr uint8_t MSG_MAC_ADDR_DP = 0x0B;
inline constexpr uint8_t MSG_IPv4_DP = 0x0C;
inline constexpr uint8_t MSG_IPv6_DP = 0x0D;
inline constexpr uint8_t MSG_UART_DP = 0x0E;
inline constexpr uint8_t MSG_USB_CLASS_DP = 0x0F;
inline constexpr uint8_t MSG_USB_WWID_DP = 0x10;
inline constexpr uint8_t MSG_DEVICE_LOGICAL_UNIT_DP = 0x11;
inline constexpr uint8_t MSG_SATA_DP = 0x12;
inline constexpr uint8_t MSG_ISCSI_DP = 0x13;
inline constexpr uint8_t MSG_NVME_NAMESPACE_DP = 0x17;
inline constexpr uint8_t MSG_URI_DP = 0x18;

inline constexpr uint8_t MEDIA_DEVICE_PATH = 0x04;
inline constexpr uint8_t MEDIA_HARDDRIVE_DP = 0x01;
inline constexpr uint8_t MEDIA_CDROM_DP = 0x02;
inline constexpr uint8_t MEDIA_VENDOR_DP = 0x03;
inline constexpr uint8_t MEDIA_FILEPATH_DP = 0x04;
inline constexpr uint8_t MEDIA_PIWG_FW_FILE_DP = 0x06;
inline constexpr uint8_t MEDIA_PIWG_FW_VOL_DP = 0x07;

inline constexpr uint8_t BBS_DEVICE_PATH = 0x05;
inline constexpr uint8_t BBS_BBS_DP = 0x01;

inline constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7F;
inline constexpr uint8_t END_INSTANCE_DEVICE_PATH_SUBTYPE = 0x01;
inline constexpr uint8_t END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xFF;

inline constexpr uint8_t SIGNATURE_TYPE_MBR = 0x01;
inline constexpr uint8_t SIGNATURE_TYPE_GUID = 0x02;

struct [[gnu::packed]] PCI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t Function;
  uint8_t Device;
};
static_assert(sizeof(PCI_DEVICE_PATH) == 6);

struct [[gnu::packed]] VENDOR_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID Guid;
};
static_assert(sizeof(VENDOR_DEVICE_PATH) == 20);

struct [[gnu::packed]] ACPI_HID_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t HID;
  uint32_t UID;
};
static_assert(sizeof(ACPI_HID_DEVICE_PATH) == 12);

struct [[gnu::packed]] ATAPI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t PrimarySecondary;
  uint8_t SlaveMaster;
  uint16_t Lun;
};
static_assert(sizeof(ATAPI_DEVICE_PATH) == 8);

struct [[gnu::packed]] SCSI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t Pun;
  uint16_t Lun;
};
static_assert(sizeof(SCSI_DEVICE_PATH) == 8);

struct [[gnu::packed]] USB_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t ParentPortNumber;
  uint8_t InterfaceNumber;
};
static_assert(sizeof(USB_DEVICE_PATH) == 6);

struct [[gnu::packed]] USB_CLASS_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t VendorId;
  uint16_t ProductId;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
};
static_assert(sizeof(USB_CLASS_DEVICE_PATH) == 11);

// The serial number follows.
struct [[gnu::packed]] USB_WWID_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t InterfaceNumber;
  uint16_t VendorId;
  uint16_t ProductId;
};
static_assert(sizeof(USB_WWID_DEVICE_PATH) == 10);

struct [[gnu::packed]] MAC_ADDR_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t MacAddress[32];
  uint8_t IfType;
};
static_assert(sizeof(MAC_ADDR_DEVICE_PATH) == 37);

struct [[gnu::packed]] SATA_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t HBAPortNumber;
  uint16_t PortMultiplierPortNumber;
  uint16_t Lun;
};
static_assert(sizeof(SATA_DEVICE_PATH) == 10);

struct [[gnu::packed]] NVME_NAMESPACE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t NamespaceId;
  uint64_t NamespaceUuid;
};
static_assert(sizeof(NVME_NAMESPACE_DEVICE_PATH) == 16);

struct [[gnu::packed]] HARDDRIVE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t PartitionNumber;
  uint64_t PartitionStart;
  uint64_t PartitionSize;
  uint8_t Signature[16];
  uint8_t MBRType;
  uint8_t SignatureType;
};
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 42);

struct [[gnu::packed]] MEDIA_FW_VOL_FILEPATH_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  EFI_GUID FvFileName;
};
static_assert(sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH) == 20);

// An 8-bit description follows.
struct [[gnu::packed]] BBS_BBS_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t DeviceType;
  uint16_t StatusFlag;
};
static_assert(sizeof(BBS_BBS_DEVICE_PATH) == 8);
