// The layout of a firmware volume: its header, its files and their sections.
#pragma once

#include "platform/uefi/status.h"

using EFI_FV_FILETYPE = uint8_t;
using EFI_SECTION_TYPE = uint8_t;

inline constexpr EFI_GUID EFI_FIRMWARE_FILE_SYSTEM2_GUID = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"_guid;
inline constexpr EFI_GUID EFI_FIRMWARE_FILE_SYSTEM3_GUID = "5473C07A-3DCB-4DCA-BD6F-1E9689E7349A"_guid;

inline constexpr EFI_GUID EFI_FFS_VOLUME_TOP_FILE_GUID = "1BA0062E-C779-4582-8566-336AE8F78F09"_guid;
inline constexpr uint32_t EFI_FVH_SIGNATURE = 0x4856465F;
inline constexpr uint32_t EFI_FVB2_READ_ENABLED_CAP = 0x00002;
inline constexpr uint32_t EFI_FVB2_READ_STATUS = 0x00004;
inline constexpr uint32_t EFI_FVB2_MEMORY_MAPPED = 0x00400;
inline constexpr uint32_t EFI_FVB2_ERASE_POLARITY = 0x00800;
inline constexpr uint32_t EFI_FVB2_ALIGNMENT_8 = 0x30000;

inline constexpr uint8_t EFI_FVH_REVISION = 2;

// The block map follows, ended by an entry of zeros.
struct [[gnu::packed]] EFI_FIRMWARE_VOLUME_HEADER {
  uint8_t ZeroVector[16];
  EFI_GUID FileSystemGuid;
  uint64_t FvLength;
  uint32_t Signature;
  uint32_t Attributes;
  uint16_t HeaderLength;
  uint16_t Checksum;
  uint16_t ExtHeaderOffset;
  uint8_t Reserved;
  uint8_t Revision;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

struct [[gnu::packed]] EFI_FV_BLOCK_MAP_ENTRY {
  uint32_t NumBlocks;
  uint32_t Length;
};
static_assert(sizeof(EFI_FV_BLOCK_MAP_ENTRY) == 8);

struct [[gnu::packed]] EFI_FIRMWARE_VOLUME_EXT_HEADER {
  EFI_GUID FvName;
  uint32_t ExtHeaderSize;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_EXT_HEADER) == 20);

inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_DRIVER = 0x07;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_APPLICATION = 0x09;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FFS_PAD = 0xF0;

inline constexpr uint8_t FFS_ATTRIB_LARGE_FILE = 0x01;
inline constexpr uint8_t FFS_ATTRIB_CHECKSUM = 0x40;
inline constexpr uint8_t EFI_FILE_HEADER_CONSTRUCTION = 0x01;
inline constexpr uint8_t EFI_FILE_HEADER_VALID = 0x02;
inline constexpr uint8_t EFI_FILE_DATA_VALID = 0x04;

inline constexpr size_t EFI_FFS_FILE_ALIGNMENT = 8;
inline constexpr size_t EFI_SECTION_ALIGNMENT = 4;

// A large file's header is followed by its size in 64 bits.
struct [[gnu::packed]] EFI_FFS_FILE_HEADER {
  EFI_GUID Name;
  uint8_t HeaderChecksum;
  uint8_t FileChecksum;
  EFI_FV_FILETYPE Type;
  uint8_t Attributes;
  uint32_t Size : 24;
  uint32_t State : 8;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);

inline constexpr EFI_SECTION_TYPE EFI_SECTION_COMPRESSION = 0x01;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_PE32 = 0x10;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_DXE_DEPEX = 0x13;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_RAW = 0x19;

// This size says that the real one follows the header in 32 bits.
inline constexpr uint32_t EFI_SECTION_SIZE_EXTENDED = 0xFFFFFF;

struct [[gnu::packed]] EFI_COMMON_SECTION_HEADER {
  uint32_t Size : 24;
  uint32_t Type : 8;
};
static_assert(sizeof(EFI_COMMON_SECTION_HEADER) == 4);

// What follows the common header in the two kinds of section that hold other sections.
struct [[gnu::packed]] EFI_COMPRESSION_SECTION_FIELDS {
  uint32_t UncompressedLength;
  uint8_t CompressionType;
};
static_assert(sizeof(EFI_COMPRESSION_SECTION_FIELDS) == 5);

struct [[gnu::packed]] EFI_GUID_DEFINED_SECTION_FIELDS {
  EFI_GUID SectionDefinitionGuid;
  uint16_t DataOffset;
  uint16_t Attributes;
};
static_assert(sizeof(EFI_GUID_DEFINED_SECTION_FIELDS) == 20);

inline constexpr uint8_t EFI_NOT_COMPRESSED = 0;
inline constexpr uint8_t EFI_STANDARD_COMPRESSION = 1;
inline constexpr uint8_t EFI_LZMA_COMPRESSION = 2;

inline constexpr uint8_t EFI_DEP_PUSH = 0x02;
inline constexpr uint8_t EFI_DEP_AND = 0x03;
inline constexpr uint8_t EFI_DEP_TRUE = 0x06;
inline constexpr uint8_t EFI_DEP_END = 0x08;
