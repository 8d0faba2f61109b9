#include "board/loader/loader.h"

#include <utility>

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

// Holds one slot's bytes at a time, in pages: the platform reads the volume's files in place, so the pages of
// the volume that starts stay allocated.
class SlotPages {
 public:
  explicit SlotPages(const FlashChip& flash) : flash_(flash) {}

  std::optional<ByteSpan> Read(uint8_t number, size_t length) {
    Free();
    pages_ = EFI_SIZE_TO_PAGES(length);
    if (EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, pages_, &address_)))
      Stop(u"no memory for the firmware volume.");
    const MutableByteSpan bytes(reinterpret_cast<uint8_t*>(address_), length);
    if (EFI_ERROR(flash_.Read(kSlotOffsets[number], bytes))) return std::nullopt;
    return bytes;
  }

  void Free() {
    if (pages_ != 0) gBS->FreePages(address_, std::exchange(pages_, 0));
  }

 private:
  const FlashChip& flash_;
  EFI_PHYSICAL_ADDRESS address_ = 0;
  size_t pages_ = 0;
};

void Say(const std::u16string& notice) {
  Log(u"loader: " + notice);
  gST->ConOut->OutputString(gST->ConOut, (notice + u"\r\n").c_str());
}

// Where the start is not the record's active slot, the user is told, and has time to read it.
void Tell(const FirmwareStart& start) {
  const FIRMWARE_SLOT_RECORD& record = start.Record;
  const std::u16string version = PrintableVersion(record.Slots[start.Slot]);
  if (start.Reason == StartReason::Fallback) {
    Say(FormatText(u"The firmware in slot %d (version %s) is damaged. Starting version %s from slot %d.",
                   record.Active + 1, PrintableVersion(record.Slots[record.Active]).c_str(), version.c_str(),
                   start.Slot + 1));
  } else if (start.Reason == StartReason::NoRecord) {
    Say(FormatText(u"The flash chip holds no valid firmware slot record. Starting version %s from slot %d.",
                   version.c_str(), start.Slot + 1));
  }
  Log(FormatText(u"loader: firmware %s from slot %d", version.c_str(), start.Slot + 1));
  if (start.Reason != StartReason::Active) gBS->Stall(kNoticeMicroseconds);
}

// The active slot, or the other one when that is damaged, which an update never leaves behind; where no copy
// of the record holds, the whole volume of the higher version.
ByteSpan ReadVolume() {
  const auto flash = FlashChip::Find();
  if (!flash) Stop(u"the board has no flash chip.");
  SlotPages pages(*flash);
  const auto start = FindStartingFirmware(
      *flash, [&pages](uint8_t number, size_t length) { return pages.Read(number, length); });
  if (!start) {
    pages.Free();
    Stop(ReadSlotRecord(*flash) ? u"the firmware volumes of both slots are damaged."
                                : u"the flash chip holds neither a firmware slot record nor a whole firmware "
                                  u"volume.");
  }
  Tell(*start);
  return start->Volume;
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
