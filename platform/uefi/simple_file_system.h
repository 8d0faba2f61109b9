// File systems, and open files and directories.
#pragma once

#include "platform/uefi/status.h"

inline constexpr uint64_t EFI_FILE_MODE_READ = 0x01;
inline constexpr uint64_t EFI_FILE_MODE_WRITE = 0x02;
inline constexpr uint64_t EFI_FILE_MODE_CREATE = 0x8000000000000000;

inline constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
inline constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
inline constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
inline constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
inline constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;

inline constexpr EFI_GUID EFI_FILE_INFO_ID = "09576E92-6D3F-11D2-8E39-00A0C969723B"_guid;
inline constexpr EFI_GUID EFI_FILE_SYSTEM_INFO_ID = "09576E93-6D3F-11D2-8E39-00A0C969723B"_guid;

// The file's name follows.
struct EFI_FILE_INFO {
  uint64_t Size;
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
};
static_assert(sizeof(EFI_FILE_INFO) == 80);

// The volume's label follows.
struct [[gnu::packed]] EFI_FILE_SYSTEM_INFO {
  uint64_t Size;
  BOOLEAN ReadOnly;
  uint8_t Padding[7];
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
};
static_assert(sizeof(EFI_FILE_SYSTEM_INFO) == 36);

struct EFI_FILE_PROTOCOL {
  uint64_t Revision;
  EFI_STATUS (*Open)(EFI_FILE_PROTOCOL* This, EFI_FILE_PROTOCOL** NewHandle, const char16_t* FileName,
                     uint64_t OpenMode, uint64_t Attributes);
  EFI_STATUS (*Close)(EFI_FILE_PROTOCOL* This);
  EFI_STATUS (*Delete)(EFI_FILE_PROTOCOL* This);
  EFI_STATUS (*Read)(EFI_FILE_PROTOCOL* This, size_t* BufferSize, void* Buffer);
  EFI_STATUS (*Write)(EFI_FILE_PROTOCOL* This, size_t* BufferSize, const void* Buffer);
  EFI_STATUS (*GetPosition)(EFI_FILE_PROTOCOL* This, uint64_t* Position);
  EFI_STATUS (*SetPosition)(EFI_FILE_PROTOCOL* This, uint64_t Position);
  EFI_STATUS (*GetInfo)(EFI_FILE_PROTOCOL* This, const EFI_GUID* InformationType, size_t* BufferSize,
                        void* Buffer);
  EFI_STATUS (*SetInfo)(EFI_FILE_PROTOCOL* This, const EFI_GUID* InformationType, size_t BufferSize,
                        const void* Buffer);
  EFI_STATUS (*Flush)(EFI_FILE_PROTOCOL* This);
};
static_assert(sizeof(EFI_FILE_PROTOCOL) == 88);

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964E5B22-6459-11D2-8E39-00A0C969723B"_guid;

  uint64_t Revision;
  EFI_STATUS (*OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* This, EFI_FILE_PROTOCOL** Root);
};
static_assert(sizeof(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL) == 16);
