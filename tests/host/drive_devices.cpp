/*
 * Simulates NVMe drives and USB sticks that can be asked for their names. Attaching one builds a
 * device object, fills in its protocol functions and installs it on handles beside a Drive. The
 * functions get back to the device by casting the protocol pointer they are called with. For NVMe
 * there is an Identify command and a driver that names the namespace; for USB there are the device
 * and string descriptors. The objects are kept for the whole run, because the installed protocols
 * point into them.
 */
#include "tests/host/drive_devices.h"

#include <deque>

#include "platform/support/pool.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/nvm_express_pass_thru.h"
#include "platform/uefi/pci_io.h"
#include "platform/uefi/usb_io.h"
#include "tests/host/handles.h"

namespace host {
namespace {

constexpr uint32_t kNamespaceId = 1;
// Announced to callers in ModeData and enforced on the transfer buffer in PassThru.
constexpr uint32_t kIoAlignment = 4;
constexpr uint16_t kEnglish = 0x409;
// Must not be 0, which in a USB descriptor means that there is no string.
constexpr uint8_t kProductString = 2;
constexpr size_t kFirmwareRevisionSize = 8;

// Fixed-width ASCII, padded with blanks.
std::string Padded(std::string_view text, size_t width) {
  // Longer text is cut and shorter text filled up: "ab" in a width of 4 becomes "ab" and two
  // blanks.
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

// Both protocols are base classes, so static_cast leads from either one back to the device. Mode
// points at ModeData in the same object, so a device must not be copied or moved once it is set
// up.
struct NvmeDevice : EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL, EFI_COMPONENT_NAME2_PROTOCOL {
  NvmeController Identity;
  EFI_NVM_EXPRESS_PASS_THRU_MODE ModeData{.IoAlign = kIoAlignment};
  EFI_PCI_IO_PROTOCOL Pci{};
  std::u16string NamespaceName;
};

ByteVector IdentifyData(const NvmeController& controller) {
  // Serial, model and firmware revision follow each other directly, so their order and widths
  // decide their offsets. PassThru leaves everything after them zero.
  return ByteWriter()
      .Fill(NVME_IDENTIFY_SERIAL_OFFSET)
      .Bytes(BytesOfElements(Padded(controller.Serial, NVME_IDENTIFY_SERIAL_SIZE)))
      .Bytes(BytesOfElements(Padded(controller.Model, NVME_IDENTIFY_MODEL_SIZE)))
      .Bytes(BytesOfElements(Padded("1.0", kFirmwareRevisionSize)))
      .Take();
}

EFI_STATUS PassThru(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL* self, uint32_t namespace_id,
                    EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* packet, EFI_EVENT) {
  const auto& device = *static_cast<NvmeDevice*>(self);
  if (packet == nullptr || packet->NvmeCmd == nullptr || packet->NvmeCompletion == nullptr ||
      reinterpret_cast<uintptr_t>(packet->TransferBuffer) % kIoAlignment != 0)
    return EFI_INVALID_PARAMETER;
  const EFI_NVM_EXPRESS_COMMAND& command = *packet->NvmeCmd;
  // Only Identify for the controller itself is answered: on the admin queue, for namespace 0, with
  // Cdw10 marked as valid. The opcode is the low byte of Cdw0.
  const bool identifies_controller = packet->QueueType == NVME_ADMIN_QUEUE && namespace_id == 0 &&
                                     (command.Cdw0 & 0xFF) == NVME_ADMIN_IDENTIFY_CMD &&
                                     (command.Flags & CDW10_VALID) != 0 &&
                                     command.Cdw10 == NVME_IDENTIFY_CONTROLLER;
  if (!identifies_controller) return EFI_UNSUPPORTED;
  if (packet->TransferLength < NVME_IDENTIFY_DATA_SIZE) return EFI_BAD_BUFFER_SIZE;
  // Comes after the other checks, so even a silent drive reports a malformed request as such, and
  // only a proper Identify fails with a device error.
  if (device.Identity.Silent) return EFI_DEVICE_ERROR;
  MutableByteSpan data(static_cast<uint8_t*>(packet->TransferBuffer), NVME_IDENTIFY_DATA_SIZE);
  // Clears the whole block first, since the identify data fills only its beginning.
  std::ranges::fill(data, 0);
  CopyBytes(data, IdentifyData(device.Identity));
  packet->TransferLength = NVME_IDENTIFY_DATA_SIZE;
  *packet->NvmeCompletion = {};
  return EFI_SUCCESS;
}

DevicePath NamespacePath(uint8_t slot) {
  const NVME_NAMESPACE_DEVICE_PATH node{
      .Header = {MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP, sizeof(node)}, .NamespaceId = kNamespaceId};
  // The namespace is one more node behind the path of its controller, which makes the drive a
  // child of the PCI device.
  return AppendDevicePath(PciPath(slot).Bytes(), BytesOf(node));
}

struct UsbStick : EFI_USB_IO_PROTOCOL {
  std::u16string Product;
};

EFI_STATUS GetDeviceDescriptor(EFI_USB_IO_PROTOCOL* self, EFI_USB_DEVICE_DESCRIPTOR* descriptor) {
  constexpr uint8_t kMassStorage = 8;
  // A stick without a product name gives string index 0 and, in GetSupportedLanguages, a list of
  // size 0, so both answers agree that there are no strings.
  const bool named = !static_cast<UsbStick*>(self)->Product.empty();
  *descriptor = {.Length = sizeof(*descriptor),
                 .DescriptorType = 1,
                 .DeviceClass = kMassStorage,
                 .StrProduct = named ? kProductString : uint8_t{0},
                 .NumConfigurations = 1};
  return EFI_SUCCESS;
}

EFI_STATUS GetSupportedLanguages(EFI_USB_IO_PROTOCOL* self, uint16_t** languages, uint16_t* size) {
  // Static, because the caller gets a pointer to it that must outlast the call. The size is in
  // bytes: 2 for the single language.
  static uint16_t english = kEnglish;
  const bool named = !static_cast<UsbStick*>(self)->Product.empty();
  *languages = &english;
  *size = named ? sizeof(english) : 0;
  return EFI_SUCCESS;
}

EFI_STATUS GetStringDescriptor(EFI_USB_IO_PROTOCOL* self, uint16_t language, uint8_t index, char16_t** text) {
  const std::u16string& product = static_cast<UsbStick*>(self)->Product;
  if (language != kEnglish || index != kProductString || product.empty()) return EFI_NOT_FOUND;
  *text = DuplicateString(product);
  return *text != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

}  // namespace

Drive& AttachNvmeDrive(uint8_t slot, const NvmeController& controller) {
  // A deque does not move its elements when it grows at the end, so the pointers installed for
  // earlier drives stay valid.
  static std::deque<NvmeDevice> devices;
  NvmeDevice& device = devices.emplace_back();
  device.Identity = controller;
  device.Mode = &device.ModeData;
  device.PassThru = PassThru;
  // Serial and model keep their padding blanks in the name, followed by the namespace number, as
  // in "serial-model-1" with both parts at full width.
  device.NamespaceName = FormatText(u"%a-%a-%d", Padded(controller.Serial, NVME_IDENTIFY_SERIAL_SIZE).c_str(),
                                    Padded(controller.Model, NVME_IDENTIFY_MODEL_SIZE).c_str(), kNamespaceId);
  device.GetControllerName = [](EFI_COMPONENT_NAME2_PROTOCOL* self, EFI_HANDLE, EFI_HANDLE child, const char*,
                                const char16_t** name) {
    // Only the namespace, passed as the child, has a name here; a question about the controller
    // alone is refused.
    if (child == nullptr) return EFI_UNSUPPORTED;
    *name = static_cast<NvmeDevice*>(self)->NamespaceName.c_str();
    return EFI_SUCCESS;
  };

  EFI_HANDLE controller_handle = NewDeviceHandle(PciPath(slot));
  InstallProtocol(controller_handle, device.Pci);
  InstallProtocol<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>(controller_handle, device);
  Drive& drive = Drive::Attach(NamespacePath(slot));
  // Installing on a null handle creates a new one, which then stands for the driver.
  EFI_HANDLE driver = nullptr;
  InstallProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver, device);
  void* opened = nullptr;
  // Records who uses the PCI protocol: the driver manages the controller, and the drive is its
  // child. Code that looks up the name can follow these records from the controller to the driver
  // and its name protocol.
  for (const auto [child, how] : {std::pair{controller_handle, EFI_OPEN_PROTOCOL_BY_DRIVER},
                                  {drive.Handle, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER}})
    gBS->OpenProtocol(controller_handle, &EFI_PCI_IO_PROTOCOL::kGuid, &opened, driver, child, how);
  return drive;
}

Drive& AttachUsbStick(std::u16string_view product) {
  static std::deque<UsbStick> sticks;
  UsbStick& stick = sticks.emplace_back();
  stick.Product = product;
  stick.UsbGetDeviceDescriptor = GetDeviceDescriptor;
  stick.UsbGetSupportedLanguages = GetSupportedLanguages;
  stick.UsbGetStringDescriptor = GetStringDescriptor;
  Drive& drive = AttachUsbDrive();
  // The USB protocol goes on the drive's own handle, so code that holds the drive can ask for the
  // product name there.
  InstallProtocol<EFI_USB_IO_PROTOCOL>(drive.Handle, stick);
  return drive;
}

}  // namespace host
