// The owner of an open file or directory.
#pragma once

#include <memory>
#include <string>

#include "platform/support/pool.h"
#include "platform/uefi/simple_file_system.h"

struct FileDetails {
  std::u16string Name;
  uint64_t Size;
  uint64_t Attributes;
  EFI_TIME ModificationTime;

  bool IsDirectory() const { return (Attributes & EFI_FILE_DIRECTORY) != 0; }
};

class File {
 public:
  static constexpr uint64_t kRead = EFI_FILE_MODE_READ;
  static constexpr uint64_t kWrite = kRead | EFI_FILE_MODE_WRITE;
  static constexpr uint64_t kCreate = kWrite | EFI_FILE_MODE_CREATE;

  File() = default;
  explicit File(EFI_FILE_PROTOCOL* file) : file_(file) {}

  // The root directory of a handle's file system; not open on failure.
  static File OpenVolume(EFI_HANDLE volume);

  explicit operator bool() const { return file_ != nullptr; }
  EFI_FILE_PROTOCOL* Get() const { return file_.get(); }

  // A path below this directory; not open on failure, or when this directory is not.
  File Open(const std::u16string& path, uint64_t mode = kRead, EFI_STATUS* status = nullptr) const;

  std::optional<FileDetails> Details() const;
  // For a directory; nothing after the last entry.
  std::optional<FileDetails> NextEntry() const;
  std::u16string VolumeLabel() const;
  std::optional<uint64_t> VolumeSize() const;

  // A short read or write is a failure.
  EFI_STATUS Read(MutableByteSpan bytes) const;
  EFI_STATUS Write(ByteSpan bytes) const;
  std::optional<Buffer> ReadAll() const;

  bool Rewind() const { return file_ && !EFI_ERROR(file_->SetPosition(Get(), 0)); }
  EFI_STATUS Truncate(uint64_t size) const;
  // Within its folder; fails when the name is taken.
  EFI_STATUS Rename(std::u16string_view name) const;

  // Closes the file too.
  EFI_STATUS Delete();

 private:
  struct Closer {
    void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
  };

  std::unique_ptr<EFI_FILE_PROTOCOL, Closer> file_;
};
