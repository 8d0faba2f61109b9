// The toolkit's files by name: a "file://" URL, which is looked for on every volume, or the one file that is
// built into the driver.
#pragma once

#include "gui/toolkit/files/device_file.h"

inline constexpr std::string_view kBuiltinFontName = "DroidSans.ttf";

// Closes its file when it goes.
struct FILE_STREAM {
  uint32_t Size = 0;
  std::optional<EFI_FILE_CONTEXT> Context{};
  // Without a context, the stream is these bytes of the driver's image.
  ByteSpan Data{};
  uint32_t Position = 0;
};

// Nothing also for a file of 4 GiB or more.
std::optional<FILE_STREAM> FileStreamOpen(std::string_view path, uint64_t mode);

inline std::optional<FILE_STREAM> FileStreamOpenForRead(std::string_view path) {
  return FileStreamOpen(path, File::kRead);
}

// All or nothing: the size of the buffer, or 0.
size_t FileStreamRead(FILE_STREAM& stream, MutableByteSpan buffer);
