#include "platform/support/drive_reports.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/support/disks.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/nvm_express_pass_thru.h"

namespace {

constexpr uint64_t kIdentifyTimeout = 10'000'000;  // one second, in units of 100 ns
constexpr uint8_t kNoString = 0;

bool IsOnNvme(const DevicePath& path) {
  return std::ranges::any_of(path.Nodes(), [](const DevicePathNode& node) {
    return node.Is(MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP);
  });
}

// Fixed-width fields are blank-padded ASCII; anything unprintable in them is taken for a blank.
std::u16string TextOfAsciiField(ByteSpan field) {
  std::u16string text;
  for (const uint8_t character : field)
    text += character >= u' ' && character <= u'~' ? static_cast<char16_t>(character) : u' ';
  return WithoutPadding(text);
}

std::optional<std::u16string> NonEmpty(std::u16string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// Every namespace of a controller carries the controller's model.
std::optional<std::u16string> ReadNvmeModel(const DevicePath& path) {
  const EFI_HANDLE controller = LocateDevice(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL::kGuid, path);
  auto* nvme =
      controller != nullptr ? HandleProtocol<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>(controller) : nullptr;
  if (nvme == nullptr || nvme->Mode == nullptr) return std::nullopt;
  const size_t alignment = std::bit_ceil(std::max<size_t>(nvme->Mode->IoAlign, 1));
  std::vector<uint8_t> storage(NVME_IDENTIFY_DATA_SIZE + alignment);
  uint8_t* const data = storage.data() + (AlignUp(reinterpret_cast<uintptr_t>(storage.data()), alignment) -
                                          reinterpret_cast<uintptr_t>(storage.data()));

  EFI_NVM_EXPRESS_COMMAND command{
      .Cdw0 = NVME_ADMIN_IDENTIFY_CMD, .Flags = CDW10_VALID, .Cdw10 = NVME_IDENTIFY_CONTROLLER};
  EFI_NVM_EXPRESS_COMPLETION completion{};
  EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET packet{.CommandTimeout = kIdentifyTimeout,
                                                  .TransferBuffer = data,
                                                  .TransferLength = NVME_IDENTIFY_DATA_SIZE,
                                                  .QueueType = NVME_ADMIN_QUEUE,
                                                  .NvmeCmd = &command,
                                                  .NvmeCompletion = &completion};
  if (EFI_ERROR(nvme->PassThru(nvme, 0, &packet, nullptr))) return std::nullopt;

  ByteReader reader({data, std::min(packet.TransferLength, NVME_IDENTIFY_DATA_SIZE)});
  reader.Seek(NVME_IDENTIFY_MODEL_OFFSET);
  const ByteSpan model = reader.Bytes(NVME_IDENTIFY_MODEL_SIZE);
  if (!reader.Ok()) return std::nullopt;
  return NonEmpty(TextOfAsciiField(model));
}

std::optional<std::u16string> ReadUsbProduct(const DevicePath& path) {
  const EFI_HANDLE handle = LocateDevice(EFI_USB_IO_PROTOCOL::kGuid, path);
  auto* usb = handle != nullptr ? HandleProtocol<EFI_USB_IO_PROTOCOL>(handle) : nullptr;
  EFI_USB_DEVICE_DESCRIPTOR device{};
  if (usb == nullptr || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) return std::nullopt;
  const auto product = ReadUsbString(*usb, device.StrProduct);
  return product ? NonEmpty(WithoutPadding(*product)) : std::nullopt;
}

}  // namespace

std::optional<std::u16string> ReadUsbString(EFI_USB_IO_PROTOCOL& usb, uint8_t index) {
  uint16_t* languages = nullptr;
  uint16_t size = 0;
  if (index == kNoString || EFI_ERROR(usb.UsbGetSupportedLanguages(&usb, &languages, &size)) ||
      languages == nullptr || size < sizeof(uint16_t))
    return std::nullopt;
  PoolPtr<char16_t> text;
  if (EFI_ERROR(usb.UsbGetStringDescriptor(&usb, languages[0], index, text.Out())) || !text)
    return std::nullopt;
  return std::u16string(text.Get());
}

std::optional<std::u16string> GetReportedModel(EFI_HANDLE disk) {
  const DevicePath path(DevicePathOfHandle(disk));
  if (path.IsEmpty()) return std::nullopt;
  return IsOnNvme(path) ? ReadNvmeModel(path) : ReadUsbProduct(path);
}
