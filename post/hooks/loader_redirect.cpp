#include "post/hooks/loader_redirect.h"

#include "platform/protocols/boot_flow.h"
#include "platform/protocols/loader_redirect.h"
#include "platform/support/file.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/block_io.h"
#include "post/boot/image_loading.h"

namespace {

std::optional<std::u16string> GetRequestedLoader() {
  const auto* redirect = LocateProtocol<LOADER_REDIRECT_PROTOCOL>();
  if (redirect == nullptr) return std::nullopt;
  LOADER_REDIRECT_RECORD record{};
  redirect->GetRequest(&record);
  if (record.Requested != 1 || !redirect->Confirm()) return std::nullopt;
  return FormatText(u"EFI\\%s\\Boot\\bootmgfw.efi", TextFromBytes(record.Directory));
}

bool IsOnFixedDisk(EFI_HANDLE volume) {
  const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
  return block_io != nullptr && !block_io->Media->RemovableMedia;
}

}  // namespace

void QueryWindowsBootHook() {
  if (const auto* redirect = LocateProtocol<LOADER_REDIRECT_PROTOCOL>()) redirect->SetupEntered();
}

void LaunchWindowsBootManagerHook() {
  const auto loader = GetRequestedLoader();
  if (!loader) return;
  for (const EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (!IsOnFixedDisk(volume) || !File::OpenVolume(volume).Open(*loader)) continue;
    EFI_HANDLE image = nullptr;
    if (EFI_ERROR(LoadImageForBoot(CreateFileDevicePath(volume, *loader), image))) continue;
    SignalProtocolEvent(BOOT_IMAGE_STARTING_GUID);
    gBS->StartImage(image, nullptr, nullptr);
  }
}
