// Files named as "device:path". The device is "fsN" for the N-th volume, or the start of a volume's label.
#pragma once

#include <string_view>
#include <vector>

#include "platform/support/file.h"

enum class SeekOrigin { Start, Current, End };

// Closes the file when it goes.
struct EFI_FILE_CONTEXT {
  File Handle;
  uint64_t Size = 0;  // as it was when the file was opened; reads and seeks may not pass it
  uint64_t Position = 0;
};

// The volumes as they are now, in the order of their numbers.
std::vector<EFI_HANDLE> RefreshFileDevices();

// N of a device "fsN", whether or not there is such a volume.
std::optional<size_t> ParseFileDeviceNumber(std::string_view device);

std::optional<EFI_FILE_CONTEXT> EfiFileOpen(std::string_view path, uint64_t mode);

// EFI_END_OF_FILE when the file has less than `buffer` takes. After any failure the position is unchanged.
EFI_STATUS EfiFileRead(EFI_FILE_CONTEXT& file, MutableByteSpan buffer);

// EFI_NOT_FOUND past the end. SeekOrigin::End takes only the offset 0.
EFI_STATUS EfiFileSetPosition(EFI_FILE_CONTEXT& file, uint64_t offset, SeekOrigin origin);
