#include "update/net/download/usb_copy.h"

#include "platform/support/device_path.h"
#include "platform/support/file.h"
#include "platform/support/protocols.h"
#include "update/net/trace.h"

namespace {

bool IsPlainFileName(std::u16string_view name) {
  constexpr char16_t kDelete = 0x7F;
  const bool only_dots = name.find_first_not_of(u". ") == name.npos;
  return !only_dots && name.find_first_of(u"\\/:") == name.npos &&
         std::ranges::none_of(name,
                              [](char16_t character) { return character < u' ' || character == kDelete; });
}

// A drive in a port of the board: behind a USB controller on the root bridge.
bool IsInBoardUsbPort(EFI_HANDLE volume) {
  const std::vector<DevicePathNode> nodes = DevicePathNodes(DevicePathOfHandle(volume));
  return nodes.size() >= 3 && nodes[0].Is(ACPI_DEVICE_PATH, ACPI_DP) &&
         nodes[1].Is(HARDWARE_DEVICE_PATH, HW_PCI_DP) && nodes[2].Is(MESSAGING_DEVICE_PATH, MSG_USB_DP);
}

void WriteCopy(const File& root, const std::u16string& name, ByteSpan content) {
  if (File existing = root.Open(name, File::kWrite)) {
    const auto details = existing.Details();
    if (!details || details->IsDirectory() || existing.Delete() != EFI_SUCCESS) return;
  }
  EFI_STATUS status = EFI_NOT_FOUND;
  File file = root.Open(name, File::kCreate, &status);
  NET_Debug_Print("QWT #3 READ file EFI_FILE_MODE_WRITE Status2 = %r\n", status);
  if (!file) return;
  status = file.Write(content);
  NET_Debug_Print("QWT #4 FileHandleWrite Status = %r\n", status);
  // Half an image must not be taken for one.
  if (EFI_ERROR(status)) file.Delete();
}

}  // namespace

void CopyFileToUSB(const std::u16string& name, ByteSpan content) {
  NET_Debug_Print("CopyFileToUSB\n");
  NET_Debug_Print("gStg2BackupFileNames1[0].FileName = %s\n", name);
  if (!IsPlainFileName(name)) return;
  for (const EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (!IsInBoardUsbPort(volume)) continue;
    NET_Debug_Print("QWT #1 found usb device\n");
    WriteCopy(File::OpenVolume(volume), name, content);
  }
}
