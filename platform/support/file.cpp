#include "platform/support/file.h"

#include "platform/support/protocols.h"
#include "platform/support/strings.h"

namespace {

// Calls `fetch` for the size, then for the record. Empty on failure and at the end of a directory.
template <typename Fetch>
Buffer FetchRecord(Fetch fetch) {
  size_t size = 0;
  if (fetch(&size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  auto record = Buffer::Allocate(size);
  return record && !EFI_ERROR(fetch(&size, record->data())) ? std::move(*record) : Buffer();
}

Buffer FetchInfo(EFI_FILE_PROTOCOL* file, const EFI_GUID& type) {
  if (file == nullptr) return {};
  return FetchRecord([&](size_t* size, void* buffer) { return file->GetInfo(file, &type, size, buffer); });
}

std::optional<FileDetails> ParseDetails(ByteSpan record) {
  ByteReader reader(record);
  const auto info = reader.Read<EFI_FILE_INFO>();
  if (!reader.Ok()) return std::nullopt;
  return FileDetails{TextFromBytes(reader.Rest()), info.FileSize, info.Attribute, info.ModificationTime};
}

// Writes the file's record back after `change` has had its fixed part and its name.
template <typename Change>
EFI_STATUS ChangeInfo(EFI_FILE_PROTOCOL* file, Change change) {
  const Buffer record = FetchInfo(file, EFI_FILE_INFO_ID);
  ByteReader reader(record);
  auto info = reader.Read<EFI_FILE_INFO>();
  if (!reader.Ok()) return EFI_DEVICE_ERROR;
  std::u16string name = TextFromBytes(reader.Rest());
  change(info, name);
  info.Size = sizeof(info) + (name.size() + 1) * sizeof(char16_t);
  return file->SetInfo(file, &EFI_FILE_INFO_ID, info.Size,
                       ByteWriter().Write(info).Utf16String(name).View().data());
}

}  // namespace

File File::OpenVolume(EFI_HANDLE volume) {
  auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* root = nullptr;
  return file_system != nullptr && !EFI_ERROR(file_system->OpenVolume(file_system, &root)) ? File(root)
                                                                                           : File();
}

File File::Open(const std::u16string& path, uint64_t mode, EFI_STATUS* status) const {
  EFI_FILE_PROTOCOL* opened = nullptr;
  const EFI_STATUS result = file_ ? file_->Open(Get(), &opened, path.c_str(), mode, 0) : EFI_NO_MEDIA;
  if (status != nullptr) *status = result;
  return EFI_ERROR(result) ? File() : File(opened);
}

std::optional<FileDetails> File::Details() const {
  return ParseDetails(FetchInfo(Get(), EFI_FILE_INFO_ID));
}

std::optional<FileDetails> File::NextEntry() const {
  if (!file_) return std::nullopt;
  return ParseDetails(
      FetchRecord([&](size_t* size, void* buffer) { return file_->Read(Get(), size, buffer); }));
}

std::u16string File::VolumeLabel() const {
  const Buffer record = FetchInfo(Get(), EFI_FILE_SYSTEM_INFO_ID);
  ByteReader reader(record);
  reader.Skip(sizeof(EFI_FILE_SYSTEM_INFO));
  return TextFromBytes(reader.Rest());
}

std::optional<uint64_t> File::VolumeSize() const {
  const Buffer record = FetchInfo(Get(), EFI_FILE_SYSTEM_INFO_ID);
  if (record.size() < sizeof(EFI_FILE_SYSTEM_INFO)) return std::nullopt;
  return uint64_t{ByteReader(record).Read<EFI_FILE_SYSTEM_INFO>().VolumeSize};
}

EFI_STATUS File::Truncate(uint64_t size) const {
  return ChangeInfo(Get(), [&](EFI_FILE_INFO& info, std::u16string&) { info.FileSize = size; });
}

EFI_STATUS File::Rename(std::u16string_view name) const {
  return ChangeInfo(Get(), [&](EFI_FILE_INFO&, std::u16string& stored) { stored = name; });
}

EFI_STATUS File::Read(MutableByteSpan bytes) const {
  size_t size = bytes.size();
  const EFI_STATUS status = file_ ? file_->Read(Get(), &size, bytes.data()) : EFI_NO_MEDIA;
  return EFI_ERROR(status) || size == bytes.size() ? status : EFI_END_OF_FILE;
}

EFI_STATUS File::Write(ByteSpan bytes) const {
  size_t size = bytes.size();
  const EFI_STATUS status = file_ ? file_->Write(Get(), &size, bytes.data()) : EFI_NO_MEDIA;
  if (EFI_ERROR(status)) return status;
  return size == bytes.size() ? file_->Flush(Get()) : EFI_VOLUME_FULL;
}

std::optional<Buffer> File::ReadAll() const {
  const auto details = Details();
  if (!details || details->IsDirectory()) return std::nullopt;
  auto content = Buffer::Allocate(details->Size);
  if (content && !content->empty() && EFI_ERROR(Read(*content))) return std::nullopt;
  return content;
}

EFI_STATUS File::Delete() {
  EFI_FILE_PROTOCOL* file = file_.release();
  if (file == nullptr) return EFI_NOT_FOUND;
  const EFI_STATUS status = file->Delete(file);
  return status == EFI_WARN_DELETE_FAILURE ? EFI_ACCESS_DENIED : status;
}
