// The volumes as the user sees them, "fs0:\" onwards, and files on them by paths such as "fs1:\folder\name".
// A feature takes a list when it starts; the list does not follow drives that come or go.
#pragma once

#include "platform/support/file.h"

struct FileSystemVolume {
  EFI_HANDLE Handle;
  // One that can be used: a USB volume that does not open counts as any other.
  bool IsUsb;
  // "fs1:\", "fs1:\ [500 MB]", and "fs0:\ [USB 500 MB]", which counts the USB volumes alone.
  std::u16string Name;
  std::u16string NameWithSize;
  std::u16string UsbNameWithSize;
};

using FILE_SYSTEM_LIST = std::vector<FileSystemVolume>;
using DIRECTORY_LISTING = std::vector<FileDetails>;

FILE_SYSTEM_LIST EnumerateFileSystems();
FILE_SYSTEM_LIST UsbVolumesOf(FILE_SYSTEM_LIST list);

size_t ParseVolumeNumber(std::u16string_view path);

// Not open on failure. `list` is the whole list, which the path's number indexes.
File OpenFileOnVolume(const FILE_SYSTEM_LIST& list, const std::u16string& path, uint64_t mode = File::kRead);

// Nothing for an empty file too.
std::optional<Buffer> ReadWholeFile(const File& file);

// Replaces the content. False unless every byte is on the drive.
bool WriteWholeFile(const File& file, ByteSpan content);

// Writes a file of that name in the folder. An older one goes only when the new one is complete, and a power
// cut at any point leaves the old file or the new one, once the folder has been listed or written to again.
// EFI_WRITE_PROTECTED when no file can be made there, EFI_INVALID_PARAMETER for a name that is no plain name.
EFI_STATUS ReplaceFile(const FILE_SYSTEM_LIST& list, const std::u16string& folder, const std::u16string& name,
                       ByteSpan content);

// Folders, "..", and the files whose names contain one of the extensions. Finishes a replacement that a power
// cut interrupted first.
DIRECTORY_LISTING ListDirectory(const FILE_SYSTEM_LIST& list, const std::u16string& folder,
                                std::span<const std::u16string_view> extensions);
