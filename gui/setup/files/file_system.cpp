#include "gui/setup/files/file_system.h"

#include <limits>

#include "platform/support/device_path.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"

namespace {

constexpr int kMebibyteShift = 20;

// Reached first through USB, and no optical disc.
bool IsUsbDrive(EFI_HANDLE handle) {
  bool usb = false;
  for (const DevicePathNode& node : DevicePathNodes(DevicePathOfHandle(handle))) {
    if (node.Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return false;
    if (node.Type != MESSAGING_DEVICE_PATH) continue;
    if (node.SubType != MSG_USB_DP) break;
    usb = true;
  }
  return usb;
}

}  // namespace

FILE_SYSTEM_LIST EnumerateFileSystems() {
  FILE_SYSTEM_LIST list;
  size_t usb_count = 0;
  for (const EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const File root = File::OpenVolume(handle);
    const std::u16string name = FormatText(u"fs%d:\\", list.size());
    FileSystemVolume volume{handle, root && IsUsbDrive(handle), name, name, name};
    if (const auto size = root.VolumeSize()) {
      volume.NameWithSize = FormatText(u"%s [%d MB]", name, *size >> kMebibyteShift);
      volume.UsbNameWithSize = FormatText(u"fs%d:\\ [USB %d MB]", usb_count, *size >> kMebibyteShift);
    }
    if (volume.IsUsb) ++usb_count;
    list.push_back(std::move(volume));
  }
  return list;
}

FILE_SYSTEM_LIST UsbVolumesOf(FILE_SYSTEM_LIST list) {
  std::erase_if(list, [](const FileSystemVolume& volume) { return !volume.IsUsb; });
  return list;
}

// A number too large for the list stays too large, rather than wrapping round to another volume.
size_t ParseVolumeNumber(std::u16string_view path) {
  constexpr size_t kLargest = std::numeric_limits<size_t>::max();
  size_t number = 0;
  for (const char16_t digit : path.substr(std::min(path.find_first_not_of(u"fs "), path.size()))) {
    if (!IsDecimalDigit(digit)) break;
    const size_t value = digit - u'0';
    number = number > (kLargest - value) / 10 ? kLargest : number * 10 + value;
  }
  return number;
}

File OpenFileOnVolume(const FILE_SYSTEM_LIST& list, const std::u16string& path, uint64_t mode) {
  const size_t number = ParseVolumeNumber(path);
  const size_t root = path.find(u'\\');
  if (number >= list.size() || root == path.npos) return {};
  return File::OpenVolume(list[number].Handle).Open(path.substr(root), mode);
}

std::optional<Buffer> ReadWholeFile(const File& file) {
  auto content = file.Rewind() ? file.ReadAll() : std::nullopt;
  return content && !content->empty() ? std::move(content) : std::nullopt;
}

bool WriteWholeFile(const File& file, ByteSpan content) {
  return file.Rewind() && !EFI_ERROR(file.Write(content)) && !EFI_ERROR(file.Truncate(content.size()));
}

namespace {

// A replacement writes the new content under the first name, and then the second, which holds the name of the
// file replaced. Once that is whole, the new content is whole too, and the replacement is carried through
// whatever cut it: the old file goes, and the new one takes its name.
constexpr char16_t kNewContentName[] = u"~vemo.new";
constexpr char16_t kReplacementName[] = u"~vemo.job";

// What FAT and the folder layout accept as a name within a folder.
bool IsPlainFileName(std::u16string_view name) {
  constexpr std::u16string_view kReserved = u"\\/:*?\"<>|";
  return !name.empty() && name != u"." && name != u".." && name.find_first_of(kReserved) == name.npos &&
         std::ranges::none_of(name, [](char16_t c) { return c < u' '; });
}

uint32_t Crc32(ByteSpan bytes) {
  uint32_t crc = 0;
  gBS->CalculateCrc32(bytes.data(), bytes.size(), &crc);
  return crc;
}

// The name, its terminator, and the CRC-32 of both.
ByteVector EncodeReplacement(std::u16string_view name) {
  ByteWriter record;
  record.Utf16String(name);
  const uint32_t crc = Crc32(record.View());
  return record.Write(crc).Take();
}

// Nothing when the record is torn: then the new content may be too.
std::optional<std::u16string> ReadReplacement(const File& record) {
  const std::optional<Buffer> bytes = ReadWholeFile(record);
  if (!bytes || bytes->size() < sizeof(uint32_t)) return std::nullopt;
  const ByteSpan named = ByteSpan(*bytes).first(bytes->size() - sizeof(uint32_t));
  ByteReader reader(*bytes);
  std::u16string name = reader.Utf16String();
  const auto crc = reader.Read<uint32_t>();
  if (!reader.Ok() || reader.Remaining() != 0 || crc != Crc32(named) || !IsPlainFileName(name))
    return std::nullopt;
  return name;
}

bool IsFile(const File& file) {
  const std::optional<FileDetails> details = file.Details();
  return details && !details->IsDirectory();
}

bool Flushed(const File& file) {
  return !EFI_ERROR(file.Get()->Flush(file.Get()));
}

// The new content takes the name of the file that it replaces. The record goes last, so that a cut at any
// point leaves it for the next attempt.
EFI_STATUS CarryOutReplacement(const File& folder, const std::u16string& name) {
  if (File fresh = folder.Open(kNewContentName, File::kWrite); IsFile(fresh)) {
    File old = folder.Open(name, File::kWrite);
    if (old && !IsFile(old)) return EFI_ACCESS_DENIED;
    if (old && EFI_ERROR(old.Delete())) return EFI_DEVICE_ERROR;
    if (const EFI_STATUS status = fresh.Rename(name); EFI_ERROR(status)) return status;
    if (!Flushed(fresh)) return EFI_DEVICE_ERROR;
  }
  return EFI_ERROR(folder.Open(kReplacementName, File::kWrite).Delete()) ? EFI_DEVICE_ERROR : EFI_SUCCESS;
}

// Before anything else is written in the folder: a replacement whose record is whole is carried through, and
// the pieces of one that is not are dropped, the old file being as it was.
EFI_STATUS FinishInterruptedReplacement(const File& folder) {
  File record = folder.Open(kReplacementName, File::kWrite);
  if (record) {
    if (const std::optional<std::u16string> name = ReadReplacement(record)) {
      record = {};
      return CarryOutReplacement(folder, *name);
    }
    if (EFI_ERROR(record.Delete())) return EFI_DEVICE_ERROR;
  }
  File fresh = folder.Open(kNewContentName, File::kWrite);
  return fresh && EFI_ERROR(fresh.Delete()) ? EFI_DEVICE_ERROR : EFI_SUCCESS;
}

bool HasReplacementPieces(const File& folder) {
  return folder.Open(kReplacementName) || folder.Open(kNewContentName);
}

}  // namespace

EFI_STATUS ReplaceFile(const FILE_SYSTEM_LIST& list, const std::u16string& folder, const std::u16string& name,
                       ByteSpan content) {
  const File directory = OpenFileOnVolume(list, folder, File::kWrite);
  if (!directory) return EFI_WRITE_PROTECTED;
  if (!IsPlainFileName(name)) return EFI_INVALID_PARAMETER;
  if (const EFI_STATUS status = FinishInterruptedReplacement(directory); EFI_ERROR(status)) return status;

  File fresh = directory.Open(kNewContentName, File::kCreate);
  if (!fresh) return EFI_WRITE_PROTECTED;
  if (!WriteWholeFile(fresh, content) || !Flushed(fresh)) {
    fresh.Delete();
    return EFI_DEVICE_ERROR;
  }
  fresh = {};
  File record = directory.Open(kReplacementName, File::kCreate);
  if (!record || !WriteWholeFile(record, EncodeReplacement(name)) || !Flushed(record)) {
    FinishInterruptedReplacement(directory);
    return EFI_DEVICE_ERROR;
  }
  record = {};
  return CarryOutReplacement(directory, name);
}

DIRECTORY_LISTING ListDirectory(const FILE_SYSTEM_LIST& list, const std::u16string& folder,
                                std::span<const std::u16string_view> extensions) {
  DIRECTORY_LISTING listing;
  // What a replacement that was cut short left is put right first; a drive that takes no writes keeps it.
  if (const File writable = OpenFileOnVolume(list, folder, File::kWrite); HasReplacementPieces(writable))
    FinishInterruptedReplacement(writable);
  const File directory = OpenFileOnVolume(list, folder);
  while (auto entry = directory.NextEntry()) {
    const auto is_in_name = [&](std::u16string_view extension) {
      return entry->Name.find(extension) != extension.npos;
    };
    if (entry->Name != u"." && (entry->IsDirectory() || std::ranges::any_of(extensions, is_in_name)))
      listing.push_back(std::move(*entry));
  }
  return listing;
}
