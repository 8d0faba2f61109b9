// Drives with a file system in memory. Names are matched in any case, as on FAT.
#pragma once

#include <map>
#include <memory>

#include "platform/support/device_path.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/simple_file_system.h"

namespace host {

struct DriveEntry {
  std::u16string Name;
  bool IsDirectory = false;
  ByteVector Content;
  std::vector<std::shared_ptr<DriveEntry>> Children;
};

class Drive : public EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
 public:
  // The handle carries the path, Block I/O and the file system. The drive lives as long as the process.
  static Drive& Attach(const DevicePath& path);

  // Paths are like u"\\EFI\\BOOT\\BOOTX64.EFI"; missing folders are made.
  void AddFile(std::u16string_view path, ByteSpan content);
  std::optional<ByteVector> FileContent(std::u16string_view path) const;
  std::vector<std::u16string> Names(std::u16string_view folder = u"") const;

  EFI_HANDLE Handle = nullptr;
  std::u16string Label;
  size_t FreeBytes = size_t{64} << 20;
  bool WriteProtected = false;
  // Pulled out: the handle stays, and every operation fails.
  bool Removed = false;
  // A power cut after that many changes (a file made, written, resized, renamed or deleted): the next change
  // pulls the drive out, and what was changed before stays.
  size_t ChangesBeforeCut = SIZE_MAX;
  size_t OpenFiles = 0;
  EFI_BLOCK_IO_MEDIA Media{.MediaPresent = true, .BlockSize = 512, .LastBlock = 0x1FFFF};
  std::shared_ptr<DriveEntry> Root = std::make_shared<DriveEntry>(u"", true);

 private:
  EFI_BLOCK_IO_PROTOCOL block_io_{};
};

// Behind the next free USB port.
Drive& AttachUsbDrive();

}  // namespace host
