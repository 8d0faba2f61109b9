#include "board/loader/loader.h"

#include "board/boot/boot_manager.h"
#include "board/console/status_log.h"
#include "board/flash/flash_chip.h"
#include "platform/support/device_path.h"
#include "platform/support/protocols.h"
#include "platform/uefi/dxe_services.h"
#include "platform/uefi/firmware_file.h"
#include "platform/uefi/simple_file_system.h"
#include "platform/uefi/simple_text_output.h"

namespace board {
namespace {

[[noreturn]] void Stop(const char16_t* reason) {
  Log(reason);
  StopWithMessage(reason);
}

size_t ReadVolumeLength(const FlashChip& flash) {
  ByteVector first_sector(FlashChip::kSectorSize);
  if (EFI_ERROR(flash.Read(0, first_sector))) Stop(u"the flash chip cannot be read.");
  const auto header = ByteReader(first_sector).Read<EFI_FIRMWARE_VOLUME_HEADER>();
  if (header.Signature != EFI_FVH_SIGNATURE || header.FvLength > FlashChip::kSize)
    Stop(u"the flash chip holds no firmware volume.");
  return header.FvLength;
}

// The pages stay allocated: the platform reads the volume's files in place.
ByteSpan ReadVolume() {
  const auto flash = FlashChip::Find();
  if (!flash) Stop(u"the board has no flash chip.");
  const size_t pages = EFI_SIZE_TO_PAGES(ReadVolumeLength(*flash));
  EFI_PHYSICAL_ADDRESS address = 0;
  if (EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, pages, &address)))
    Stop(u"no memory for the firmware volume.");
  const MutableByteSpan volume(reinterpret_cast<uint8_t*>(address), pages * EFI_PAGE_SIZE);
  if (EFI_ERROR(flash->Read(0, volume))) Stop(u"the flash chip cannot be read.");
  return volume;
}

// The virtual machine hands this loader over on a file system of its own, which is no drive of the board's.
void RemoveOwnFileSystem() {
  for (const EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const auto nodes = DevicePathNodes(DevicePathOfHandle(handle));
    if (nodes.size() == 1 && nodes.front().Is(MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP)) {
      UninstallProtocol(handle, *HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle));
    }
  }
}

}  // namespace

void DispatchFirmware() {
  // The platform gives a boot application five minutes, and a user may stay in setup for longer.
  gBS->SetWatchdogTimer(0, 0, 0, nullptr);
  gST->ConOut->ClearScreen(gST->ConOut);
  RemoveOwnFileSystem();
  const ByteSpan volume = ReadVolume();
  auto* dispatcher = static_cast<EFI_DXE_SERVICES*>(GetConfigurationTable(EFI_DXE_SERVICES::kGuid));
  if (dispatcher == nullptr) Stop(u"the platform cannot start drivers.");
  EFI_HANDLE volume_handle = nullptr;
  if (!EFI_ERROR(dispatcher->ProcessFirmwareVolume(volume.data(), volume.size(), &volume_handle)))
    dispatcher->Dispatch();
}

void RunFirmware() {
  auto* boot_manager = LocateProtocol<BOOT_MANAGER_PROTOCOL>();
  if (boot_manager == nullptr) Stop(u"the firmware volume is damaged.");
  Stop(boot_manager->Run() == EFI_NOT_FOUND ? u"the setup driver did not start."
                                            : u"there is nothing to boot.");
}

}  // namespace board
