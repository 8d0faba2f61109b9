#include "tests/host/drives.h"

#include <list>

#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "tests/host/handles.h"
#include "tests/host/machine.h"

namespace host {
namespace {

using EntryPtr = std::shared_ptr<DriveEntry>;

// From the root down to an entry.
using Trail = std::vector<EntryPtr>;

enum class Missing { Fails, MakesFile, MakesFolder, MakesFileAndFolders };

std::list<Drive> gDrives;
[[maybe_unused]] const bool gUnpluggedAtPowerOff = AtPowerOff([] { gDrives.clear(); });

EntryPtr FindChild(const DriveEntry& folder, std::u16string_view name) {
  const auto child = std::ranges::find(folder.Children, ToUpper(name),
                                       [](const EntryPtr& entry) { return ToUpper(entry->Name); });
  return child != folder.Children.end() ? *child : nullptr;
}

// Empty when the path leads nowhere.
Trail Walk(Trail trail, std::u16string_view path, Missing missing) {
  if (path.starts_with(u'\\')) trail.resize(1);
  while (!path.empty() && !trail.empty()) {
    const std::u16string_view name = path.substr(0, path.find(u'\\'));
    path.remove_prefix(std::min(name.size() + 1, path.size()));
    if (name == u"..") trail.pop_back();
    if (name.empty() || name == u"." || name == u"..") continue;
    DriveEntry& folder = *trail.back();
    EntryPtr child = FindChild(folder, name);
    const bool may_make =
        missing == Missing::MakesFileAndFolders || (missing != Missing::Fails && path.empty());
    if (!child && (!may_make || !folder.IsDirectory || name.find_first_of(u"\"*/:<>?|") != name.npos))
      return {};
    if (!child)
      child = folder.Children.emplace_back(std::make_shared<DriveEntry>(
          std::u16string(name), !path.empty() || missing == Missing::MakesFolder));
    trail.push_back(child);
  }
  return trail;
}

EFI_STATUS DeliverRecord(ByteWriter record, size_t* size, void* buffer) {
  record.Patch(0, uint64_t{record.Size()});
  if (std::exchange(*size, record.Size()) < record.Size()) return EFI_BUFFER_TOO_SMALL;
  std::memcpy(buffer, record.View().data(), *size);
  return EFI_SUCCESS;
}

ByteWriter Describe(const DriveEntry& entry) {
  const EFI_FILE_INFO info{.FileSize = entry.Content.size(),
                           .Attribute = entry.IsDirectory ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE};
  return ByteWriter().Write(info).Utf16String(entry.Name);
}

class OpenFile : public EFI_FILE_PROTOCOL {
 public:
  OpenFile(Drive& drive, Trail trail, bool writable)
      : EFI_FILE_PROTOCOL{1,
                          Call<&OpenFile::OnOpen>,
                          OnClose,
                          OnDelete,
                          Call<&OpenFile::OnRead>,
                          Call<&OpenFile::OnWrite>,
                          Call<&OpenFile::OnGetPosition>,
                          Call<&OpenFile::OnSetPosition>,
                          Call<&OpenFile::OnGetInfo>,
                          Call<&OpenFile::OnSetInfo>,
                          Call<&OpenFile::OnFlush>},
        drive_(drive),
        trail_(std::move(trail)),
        entry_(*trail_.back()),
        writable_(writable) {
    ++drive_.OpenFiles;
  }
  ~OpenFile() { --drive_.OpenFiles; }

 private:
  template <auto Member, typename... Arguments>
  static EFI_STATUS Call(EFI_FILE_PROTOCOL* file, Arguments... arguments) {
    auto* self = static_cast<OpenFile*>(file);
    return self->drive_.Removed ? EFI_NO_MEDIA : (self->*Member)(arguments...);
  }

  static EFI_STATUS OnClose(EFI_FILE_PROTOCOL* file) {
    delete static_cast<OpenFile*>(file);
    return EFI_SUCCESS;
  }

  static EFI_STATUS OnDelete(EFI_FILE_PROTOCOL* file) {
    const std::unique_ptr<OpenFile> self(static_cast<OpenFile*>(file));
    if (!self->writable_ || self->trail_.size() < 2 || !self->Change()) return EFI_WARN_DELETE_FAILURE;
    self->drive_.FreeBytes += self->entry_.Content.size();
    std::erase(self->Folder().Children, self->trail_.back());
    return EFI_SUCCESS;
  }

  DriveEntry& Folder() const { return *trail_.at(trail_.size() - 2); }

  // False once the drive is gone, or when this change is the one that a cut stops.
  bool Change() {
    if (drive_.Removed) return false;
    if (drive_.ChangesBeforeCut == 0) {
      drive_.Removed = true;
      return false;
    }
    --drive_.ChangesBeforeCut;
    return true;
  }

  EFI_STATUS OnOpen(EFI_FILE_PROTOCOL** opened, const char16_t* path, uint64_t mode, uint64_t attributes) {
    const bool writable = (mode & EFI_FILE_MODE_WRITE) != 0;
    if (writable && drive_.WriteProtected) return EFI_WRITE_PROTECTED;
    const Missing made = (attributes & EFI_FILE_DIRECTORY) != 0 ? Missing::MakesFolder : Missing::MakesFile;
    const bool creates = (mode & EFI_FILE_MODE_CREATE) != 0;
    if (creates && Walk(trail_, path, Missing::Fails).empty() && !Change()) return EFI_NO_MEDIA;
    Trail trail = Walk(trail_, path, creates ? made : Missing::Fails);
    if (trail.empty()) return EFI_NOT_FOUND;
    *opened = new OpenFile(drive_, std::move(trail), writable);
    return EFI_SUCCESS;
  }

  EFI_STATUS OnRead(size_t* size, void* buffer) {
    if (entry_.IsDirectory) return ReadDirectory(size, buffer);
    if (position_ > entry_.Content.size()) return EFI_DEVICE_ERROR;
    *size = CopyBytes({static_cast<uint8_t*>(buffer), *size}, ByteSpan(entry_.Content).subspan(position_));
    position_ += *size;
    return EFI_SUCCESS;
  }

  // Every folder but the root lists "." and ".." first.
  EFI_STATUS ReadDirectory(size_t* size, void* buffer) {
    const size_t dots = trail_.size() > 1 ? 2 : 0;
    if (position_ >= dots + entry_.Children.size()) {
      *size = 0;
      return EFI_SUCCESS;
    }
    const ByteWriter record = position_ < dots ? Describe({std::u16string(position_ + 1, u'.'), true})
                                               : Describe(*entry_.Children[position_ - dots]);
    const EFI_STATUS status = DeliverRecord(record, size, buffer);
    if (!EFI_ERROR(status)) ++position_;
    return status;
  }

  EFI_STATUS OnWrite(size_t* size, const void* buffer) {
    const size_t count = std::exchange(*size, 0);
    if (entry_.IsDirectory) return EFI_UNSUPPORTED;
    if (!Change()) return EFI_NO_MEDIA;
    if (const EFI_STATUS status = Resize(std::max(entry_.Content.size(), position_ + count));
        EFI_ERROR(status))
      return status;
    *size = CopyBytes(MutableByteSpan(entry_.Content).subspan(position_),
                      {static_cast<const uint8_t*>(buffer), count});
    position_ += count;
    return EFI_SUCCESS;
  }

  EFI_STATUS Resize(size_t size) {
    if (!writable_) return EFI_ACCESS_DENIED;
    if (size > entry_.Content.size() + drive_.FreeBytes) return EFI_VOLUME_FULL;
    drive_.FreeBytes = drive_.FreeBytes + entry_.Content.size() - size;
    entry_.Content.resize(size);
    return EFI_SUCCESS;
  }

  EFI_STATUS OnGetPosition(uint64_t* position) {
    *position = position_;
    return EFI_SUCCESS;
  }

  EFI_STATUS OnSetPosition(uint64_t position) {
    position_ = position == UINT64_MAX ? entry_.Content.size() : position;
    return EFI_SUCCESS;
  }

  EFI_STATUS OnGetInfo(const EFI_GUID* type, size_t* size, void* buffer) {
    if (*type == EFI_FILE_INFO_ID) return DeliverRecord(Describe(entry_), size, buffer);
    if (*type != EFI_FILE_SYSTEM_INFO_ID) return EFI_UNSUPPORTED;
    const EFI_FILE_SYSTEM_INFO info{.ReadOnly = drive_.WriteProtected,
                                    .VolumeSize = (drive_.Media.LastBlock + 1) * drive_.Media.BlockSize,
                                    .FreeSpace = drive_.FreeBytes,
                                    .BlockSize = drive_.Media.BlockSize};
    return DeliverRecord(ByteWriter().Write(info).Utf16String(drive_.Label), size, buffer);
  }

  // Changes the size, and the name within the folder.
  EFI_STATUS OnSetInfo(const EFI_GUID* type, size_t size, const void* buffer) {
    if (*type != EFI_FILE_INFO_ID) return EFI_UNSUPPORTED;
    ByteReader reader({static_cast<const uint8_t*>(buffer), size});
    const auto info = reader.Read<EFI_FILE_INFO>();
    const std::u16string name = reader.Utf16String();
    if (!reader.Ok()) return EFI_BAD_BUFFER_SIZE;
    if (const EntryPtr twin = FindChild(Folder(), name); twin && twin != trail_.back())
      return EFI_ACCESS_DENIED;
    if (!Change()) return EFI_NO_MEDIA;
    const EFI_STATUS status = Resize(info.FileSize);
    if (!EFI_ERROR(status)) entry_.Name = name;
    return status;
  }

  EFI_STATUS OnFlush() { return writable_ ? EFI_SUCCESS : EFI_ACCESS_DENIED; }

  Drive& drive_;
  Trail trail_;
  DriveEntry& entry_;
  bool writable_;
  size_t position_ = 0;
};

EFI_STATUS OpenRoot(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* file_system, EFI_FILE_PROTOCOL** root) {
  auto& drive = *static_cast<Drive*>(file_system);
  if (drive.Removed) return EFI_NO_MEDIA;
  *root = new OpenFile(drive, {drive.Root}, false);
  return EFI_SUCCESS;
}

// The file system is not laid out on the blocks, which read as zeros.
EFI_STATUS ReadBlocks(EFI_BLOCK_IO_PROTOCOL*, uint32_t, EFI_LBA, size_t size, void* buffer) {
  std::memset(buffer, 0, size);
  return EFI_SUCCESS;
}

}  // namespace

Drive& Drive::Attach(const DevicePath& path) {
  Drive& drive = gDrives.emplace_back();
  drive.OpenVolume = OpenRoot;
  drive.block_io_ = {.Media = &drive.Media, .ReadBlocks = ReadBlocks};
  drive.Handle = NewDeviceHandle(path);
  InstallProtocol(drive.Handle, drive.block_io_);
  InstallProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(drive.Handle, drive);
  return drive;
}

void Drive::AddFile(std::u16string_view path, ByteSpan content) {
  Walk({Root}, path, Missing::MakesFileAndFolders).back()->Content = ToVector(content);
}

std::optional<ByteVector> Drive::FileContent(std::u16string_view path) const {
  const Trail trail = Walk({Root}, path, Missing::Fails);
  return trail.empty() ? std::nullopt : std::optional(trail.back()->Content);
}

std::vector<std::u16string> Drive::Names(std::u16string_view folder) const {
  const EntryPtr entry = Walk({Root}, folder, Missing::Fails).back();
  std::vector<std::u16string> names;
  for (const EntryPtr& child : entry->Children) names.push_back(child->Name);
  return names;
}

Drive& AttachUsbDrive() {
  Drive& drive = Drive::Attach(UsbPath(gDrives.size() + 1));
  drive.Media.RemovableMedia = true;
  return drive;
}

}  // namespace host
