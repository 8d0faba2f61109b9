#include "board/loader/loader.h"

#include "board/boot/boot_manager.h"
#include "board/console/status_log.h"
#include "board/flash/firmware_slots.h"
#include "platform/support/device_path.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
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

// Shown for this long before the firmware's own screen takes the console over.
constexpr size_t kNoticeMicroseconds = 3'000'000;

std::u16string VersionOf(const FIRMWARE_SLOT& slot) {
  return AsciiToUnicodeString(AsciiFromBytes(BytesOf(slot.Version)));
}

// A slot whose bytes are not the ones the record describes, or no volume at all, gives nothing. The pages of
// a good one stay allocated: the platform reads the volume's files in place.
std::optional<ByteSpan> ReadSlot(const FlashChip& flash, uint8_t number, const FIRMWARE_SLOT& slot) {
  if (slot.Length == 0 || slot.Length > kSlotSize) return std::nullopt;
  const size_t pages = EFI_SIZE_TO_PAGES(slot.Length);
  EFI_PHYSICAL_ADDRESS address = 0;
  if (EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, pages, &address)))
    Stop(u"no memory for the firmware volume.");
  const MutableByteSpan volume(reinterpret_cast<uint8_t*>(address), slot.Length);
  if (!EFI_ERROR(flash.Read(kSlotOffsets[number], volume)) && IsWholeVolume(volume, slot)) return volume;
  gBS->FreePages(address, pages);
  return std::nullopt;
}

void Say(const std::u16string& notice) {
  Log(u"loader: " + notice);
  gST->ConOut->OutputString(gST->ConOut, (notice + u"\r\n").c_str());
}

// The active slot, or the other one when that is damaged, which an update never leaves behind.
ByteSpan ReadVolume() {
  const auto flash = FlashChip::Find();
  if (!flash) Stop(u"the board has no flash chip.");
  const auto record = ReadSlotRecord(*flash);
  if (!record) Stop(u"the flash chip holds no firmware slot record.");
  const uint8_t active = record->Active;
  const uint8_t other = OtherSlot(active);
  if (const auto volume = ReadSlot(*flash, active, record->Slots[active])) {
    Log(FormatText(u"loader: firmware %s from slot %d", VersionOf(record->Slots[active]).c_str(),
                   active + 1));
    return *volume;
  }
  const auto fallback = ReadSlot(*flash, other, record->Slots[other]);
  if (!fallback) Stop(u"the firmware volumes of both slots are damaged.");
  Say(FormatText(u"The firmware in slot %d (version %s) is damaged. Starting version %s from slot %d.",
                 active + 1, VersionOf(record->Slots[active]).c_str(),
                 VersionOf(record->Slots[other]).c_str(), other + 1));
  gBS->Stall(kNoticeMicroseconds);
  return *fallback;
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
