// From a partition or a device path to the drive behind it, and the drive's name.
#pragma once

#include "platform/support/device_path.h"

inline constexpr char16_t kRemovableMediaBootFile[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

enum class PathMatch { Prefix, Whole };

// The handle with the protocol whose own path is the longest start of `path`, or all of it. Null for none.
EFI_HANDLE LocateDevice(const EFI_GUID& protocol, const DevicePath& path,
                        PathMatch match = PathMatch::Prefix);

DevicePath WithoutLastNode(const DevicePath& path);

// By number and signature, wherever on whichever disk they lie.
bool IsSamePartition(const HARDDRIVE_DEVICE_PATH& a, const HARDDRIVE_DEVICE_PATH& b);

bool IsOnUsb(EFI_HANDLE device);

// The whole disk on which a partition lies. Any other handle comes back as it is.
EFI_HANDLE TrimToBlockIoParent(EFI_HANDLE handle);

// The model that the drive reports, or else what the driver of the bus above the disk, or the disk's own
// driver, calls it; without the blanks that pad its fields. Empty when nothing names it.
std::u16string GetDiskName(EFI_HANDLE disk);
std::u16string WithoutPadding(std::u16string_view name);

std::u16string WithoutTrailingBlanks(std::u16string_view text);
