#include "update/image/updater_loader.h"

#include "platform/support/hob.h"
#include "platform/support/protocols.h"
#include "platform/support/signature.h"
#include "platform/support/variables.h"
#include "update/image/image_search.h"

namespace {

// What these two mean is the updater's business.
constexpr uint32_t kUpdaterOptions = 0x00040101;
constexpr size_t kUpdaterGranularity = 16;

ByteSpan VolumesOf(ByteSpan image) {
  ByteReader reader(image);
  const auto header = reader.Peek<FIRMWARE_CAPSULE_HEADER>();
  if (header.Capsule.CapsuleGuid == gFwCapsuleGuid && header.Capsule.CapsuleImageSize == image.size())
    reader.Skip(header.VolumeOffset);
  return reader.Rest();
}

// The updater is told no length: it believes the header. Bytes cut off and bytes appended after the signed
// image are refused alike.
bool HasWrongLength(ByteSpan image) {
  const auto header = ByteReader(image).Read<EFI_CAPSULE_HEADER>();
  return header.CapsuleGuid == gFwCapsuleGuid && header.CapsuleImageSize != image.size();
}

EFI_STATUS StartUpdater(ByteSpan driver) {
  for (const EFI_HANDLE handle : LocateHandles<FLASH_UPDATE_PROTOCOL>())
    UninstallProtocol(handle, *HandleProtocol<FLASH_UPDATE_PROTOCOL>(handle));
  EFI_HANDLE loaded = nullptr;
  const EFI_STATUS status =
      gBS->LoadImage(false, gImageHandle, nullptr, driver.data(), driver.size(), &loaded);
  if (status == EFI_SECURITY_VIOLATION) gBS->UnloadImage(loaded);
  return EFI_ERROR(status) ? status : gBS->StartImage(loaded, nullptr, nullptr);
}

}  // namespace

EFI_STATUS LoadFlashUpdater(ByteSpan image) {
  ImageSearch search;
  const auto file = search.FindFfsFile(VolumesOf(image), gFlashUpdaterFileGuid);
  const auto driver = file ? search.FindSection(*file, EFI_SECTION_PE32) : std::nullopt;
  if (!driver) return EFI_NOT_FOUND;
  const auto signature = search.FindSection(*file, EFI_SECTION_RAW);
  if (!signature || !HasFirmwareSignature(*driver, *signature) || HasWrongLength(image))
    return EFI_SECURITY_VIOLATION;
  return StartUpdater(*driver);
}

FLASH_UPDATE_PROTOCOL* CheckBiosImage(ByteSpan image) {
  auto* updater = LocateProtocol<FLASH_UPDATE_PROTOCOL>();
  if (updater == nullptr) return nullptr;
  *updater->Info->Options = kUpdaterOptions;
  return updater->CheckImage(image.data(), [] {}, kUpdaterGranularity) == 0 ? updater : nullptr;
}

bool WriteBiosImage(FLASH_UPDATE_PROTOCOL& updater, ByteSpan image, void (*progress)()) {
  *updater.Info->Options = kUpdaterOptions;
  return updater.FlashImage(image.data(), progress, kUpdaterGranularity) == 0;
}

std::optional<ByteSpan> FindUpdateCapsule() {
  const EFI_GUID wrapper =
      ReadRecordVariable<UPDATE_CAPSULE_GUID_VARIABLE>().value_or(UPDATE_CAPSULE_GUID_VARIABLE{}).Value;
  for (auto* hob = GetNextCapsuleHob(GetHobList()); hob != nullptr; hob = GetNextCapsuleHob(&hob->Header)) {
    ByteReader reader({reinterpret_cast<const uint8_t*>(hob->BaseAddress), hob->Length});
    if (const auto outer = reader.Peek<EFI_CAPSULE_HEADER>(); outer.CapsuleGuid == wrapper)
      reader.Skip(outer.HeaderSize);
    const ByteSpan image = reader.Rest();
    if (ByteReader(image).Read<EFI_CAPSULE_HEADER>().CapsuleGuid == gFwCapsuleGuid && !HasWrongLength(image))
      return image;
  }
  return std::nullopt;
}
