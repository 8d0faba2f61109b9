#include "tests/host/images.h"

#include <list>

#include "platform/support/file.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "tests/host/parts.h"

namespace host {
namespace {

struct Image {
  EFI_HANDLE Handle;
  EFI_LOADED_IMAGE_PROTOCOL Loaded;
  DevicePath FilePath;
  const ImageProgram* NotYetStarted;
};

std::list<std::pair<ByteVector, ImageProgram>> gPrograms;
std::list<Image> gImages;

EFI_HANDLE NewImage(EFI_HANDLE device, DevicePath file_path, const ImageProgram* program) {
  Image& image =
      gImages.emplace_back(nullptr, EFI_LOADED_IMAGE_PROTOCOL{.SystemTable = gST, .DeviceHandle = device},
                           std::move(file_path), program);
  image.Loaded.FilePath = image.FilePath.Get();
  InstallProtocol(image.Handle, image.Loaded);
  return image.Handle;
}

// Leaves `path` at its part behind the device.
std::optional<Buffer> ReadImageFile(const EFI_DEVICE_PATH_PROTOCOL*& path, EFI_HANDLE& device) {
  if (path == nullptr) return std::nullopt;
  const bool on_disk =
      !EFI_ERROR(gBS->LocateDevicePath(&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, &path, &device));
  if (!on_disk && EFI_ERROR(gBS->LocateDevicePath(&EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, &path, &device)))
    return std::nullopt;
  File file = File::OpenVolume(device);
  for (const DevicePathNode& node : DevicePathNodes(DevicePathBytes(path))) {
    if (node.Is(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP))
      return ReadFvSection(ByteReader(node.Data()).Read<EFI_GUID>(), EFI_SECTION_PE32);
    file = file.Open(TextFromBytes(node.Data()));
  }
  return file.ReadAll();
}

EFI_STATUS LoadImage(BOOLEAN, EFI_HANDLE, const EFI_DEVICE_PATH_PROTOCOL* path, const void* source,
                     size_t size, EFI_HANDLE* handle) {
  EFI_HANDLE device = nullptr;
  const auto content = source != nullptr ? Buffer::CopyOf({static_cast<const uint8_t*>(source), size})
                                         : ReadImageFile(path, device);
  if (!content) return EFI_NOT_FOUND;
  for (const auto& [bytes, program] : gPrograms) {
    if (!SameBytes(bytes, *content)) continue;
    if (program.LoadStatus == EFI_SUCCESS || program.LoadStatus == EFI_SECURITY_VIOLATION)
      *handle = NewImage(device, DuplicateDevicePath(path), &program);
    return program.LoadStatus;
  }
  return EFI_UNSUPPORTED;
}

EFI_STATUS StartImage(EFI_HANDLE handle, size_t* exit_data_size, char16_t**) {
  const auto image = std::ranges::find(gImages, handle, &Image::Handle);
  if (image == gImages.end() || image->NotYetStarted == nullptr) return EFI_INVALID_PARAMETER;
  if (EFI_ERROR(image->NotYetStarted->LoadStatus)) return EFI_SECURITY_VIOLATION;
  if (exit_data_size != nullptr) *exit_data_size = 0;
  const EFI_STATUS status = std::exchange(image->NotYetStarted, nullptr)->Entry(handle, image->Loaded);
  // Every program here is an application, which firmware unloads once it has returned.
  UninstallProtocol(handle, image->Loaded);
  gImages.erase(image);
  return status;
}

EFI_STATUS UnloadImage(EFI_HANDLE handle) {
  const auto image = std::ranges::find(gImages, handle, &Image::Handle);
  if (image == gImages.end()) return EFI_INVALID_PARAMETER;
  if (image->NotYetStarted == nullptr) {
    const EFI_STATUS status =
        image->Loaded.Unload != nullptr ? image->Loaded.Unload(handle) : EFI_UNSUPPORTED;
    if (EFI_ERROR(status)) return status;
  }
  UninstallProtocol(handle, image->Loaded);
  gImages.erase(image);
  return EFI_SUCCESS;
}

}  // namespace

void InstallImageServices(EFI_BOOT_SERVICES& services) {
  gPrograms.clear();
  gImages.clear();
  services.LoadImage = LoadImage;
  services.StartImage = StartImage;
  services.UnloadImage = UnloadImage;
}

EFI_HANDLE NewImageHandle(EFI_HANDLE volume, const EFI_GUID& file) {
  return NewImage(volume, AppendDevicePathNode({}, MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, BytesOf(file)),
                  nullptr);
}

void RegisterImage(ByteSpan content, ImageProgram program) {
  gPrograms.emplace_front(ToVector(content), std::move(program));
}

size_t ImagesLeftLoaded() {
  return std::ranges::count_if(gImages, [](const Image& image) { return image.NotYetStarted != nullptr; });
}

}  // namespace host
