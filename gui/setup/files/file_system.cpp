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

EFI_STATUS ReplaceFile(const FILE_SYSTEM_LIST& list, const std::u16string& folder, const std::u16string& name,
                       ByteSpan content) {
  const std::u16string new_name = u"~vemo.new";
  const std::u16string old_name = u"~vemo.old";
  File fresh = OpenFileOnVolume(list, folder + new_name, File::kCreate);
  if (!fresh) return EFI_WRITE_PROTECTED;
  // A power cut may have left one behind.
  OpenFileOnVolume(list, folder + old_name, File::kWrite).Delete();

  File old = OpenFileOnVolume(list, folder + name, File::kWrite);
  const std::optional<FileDetails> details = old.Details();
  const bool replaces = details && !details->IsDirectory();
  const bool has_room = WriteWholeFile(fresh, content) && (!replaces || !EFI_ERROR(old.Rename(old_name)));
  if (has_room && !EFI_ERROR(fresh.Rename(name))) {
    if (replaces) old.Delete();
    return EFI_SUCCESS;
  }
  if (has_room && replaces) old.Rename(details->Name);
  fresh.Delete();
  return EFI_DEVICE_ERROR;
}

DIRECTORY_LISTING ListDirectory(const FILE_SYSTEM_LIST& list, const std::u16string& folder,
                                std::span<const std::u16string_view> extensions) {
  DIRECTORY_LISTING listing;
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
