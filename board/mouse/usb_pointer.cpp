#include "board/mouse/usb_pointer.h"

#include <map>

#include "board/board.h"
#include "board/mouse/mouse_device.h"
#include "platform/support/protocols.h"
#include "platform/uefi/driver_binding.h"
#include "platform/uefi/usb_descriptors.h"
#include "platform/uefi/usb_io.h"

namespace board {
namespace {

constexpr uint32_t kControlTimeoutMs = 1000;
constexpr uint32_t kDriverVersion = 0x10;

struct UsbPointer {
  EFI_USB_IO_PROTOCOL* Usb;
  EFI_USB_ENDPOINT_DESCRIPTOR Endpoint;
  PointerLayout Layout;
};

std::map<EFI_HANDLE, UsbPointer> gPointers;

// Empty on failure.
ByteVector GetDescriptor(EFI_USB_IO_PROTOCOL& usb, uint8_t target, uint8_t type, uint16_t index,
                         uint16_t size) {
  const EFI_USB_DEVICE_REQUEST request{static_cast<uint8_t>(USB_DIRECTION_IN | target),
                                       USB_REQUEST_GET_DESCRIPTOR, static_cast<uint16_t>(type << 8), index,
                                       size};
  ByteVector data(size);
  uint32_t result = 0;
  if (size == 0 || EFI_ERROR(usb.UsbControlTransfer(&usb, &request, EfiUsbDataIn, kControlTimeoutMs,
                                                    data.data(), size, &result)))
    return {};
  return data;
}

ByteVector GetConfiguration(EFI_USB_IO_PROTOCOL& usb) {
  const auto get = [&](uint16_t size) {
    return GetDescriptor(usb, USB_TARGET_DEVICE, USB_DESCRIPTOR_CONFIGURATION, 0, size);
  };
  const ByteVector head = get(sizeof(USB_CONFIGURATION_DESCRIPTOR));
  return get(ByteReader(head).Read<USB_CONFIGURATION_DESCRIPTOR>().TotalLength);
}

uint16_t ReportDescriptorLength(ByteSpan configuration, uint8_t interface) {
  bool in_interface = false;
  for (ByteReader reader(configuration); reader.Peek<uint8_t>() != 0;) {
    ByteReader descriptor(reader.Bytes(reader.Peek<uint8_t>()));
    const auto as_interface = descriptor.Peek<EFI_USB_INTERFACE_DESCRIPTOR>();
    const auto as_hid = descriptor.Peek<USB_HID_DESCRIPTOR>();
    if (as_interface.DescriptorType == USB_DESCRIPTOR_INTERFACE)
      in_interface = as_interface.InterfaceNumber == interface;
    if (in_interface && as_hid.DescriptorType == USB_DESCRIPTOR_HID) return as_hid.ReportDescriptorLength;
  }
  return 0;
}

std::optional<UsbPointer> Probe(EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_INTERFACE_DESCRIPTOR interface{};
  if (EFI_ERROR(usb.UsbGetInterfaceDescriptor(&usb, &interface)) ||
      interface.InterfaceClass != USB_CLASS_HID || interface.InterfaceProtocol == USB_HID_PROTOCOL_KEYBOARD) {
    return std::nullopt;
  }
  const uint8_t number = interface.InterfaceNumber;
  const uint16_t length = ReportDescriptorLength(GetConfiguration(usb), number);
  const std::optional<PointerLayout> layout = ParseReportDescriptor(
      GetDescriptor(usb, USB_TARGET_INTERFACE, USB_DESCRIPTOR_HID_REPORT, number, length));
  for (uint8_t i = 0; layout && i < interface.NumEndpoints; ++i) {
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    if (!EFI_ERROR(usb.UsbGetEndpointDescriptor(&usb, i, &endpoint)) &&
        (endpoint.EndpointAddress & USB_DIRECTION_IN) != 0 &&
        (endpoint.Attributes & USB_ENDPOINT_TYPE_MASK) == USB_ENDPOINT_INTERRUPT) {
      return UsbPointer{&usb, endpoint, *layout};
    }
  }
  return std::nullopt;
}

EFI_STATUS OnReport(void* data, size_t size, void* context, uint32_t errors) {
  if (errors != 0 || data == nullptr) return EFI_DEVICE_ERROR;
  const PointerLayout& layout = static_cast<UsbPointer*>(context)->Layout;
  if (const auto report = ReadPointerReport(layout, {static_cast<uint8_t*>(data), size}))
    ReportPointer(*report);
  return EFI_SUCCESS;
}

EFI_STATUS SetPolling(UsbPointer& pointer, bool on) {
  const EFI_USB_ENDPOINT_DESCRIPTOR& endpoint = pointer.Endpoint;
  return pointer.Usb->UsbAsyncInterruptTransfer(pointer.Usb, endpoint.EndpointAddress, on,
                                                std::max<size_t>(endpoint.Interval, 1),
                                                endpoint.MaxPacketSize, OnReport, &pointer);
}

// Null when the controller is no USB device or has a driver.
EFI_USB_IO_PROTOCOL* Claim(EFI_DRIVER_BINDING_PROTOCOL* driver, EFI_HANDLE controller) {
  void* usb = nullptr;
  const EFI_STATUS status =
      gBS->OpenProtocol(controller, &EFI_USB_IO_PROTOCOL::kGuid, &usb, driver->DriverBindingHandle,
                        controller, EFI_OPEN_PROTOCOL_BY_DRIVER);
  return EFI_ERROR(status) ? nullptr : static_cast<EFI_USB_IO_PROTOCOL*>(usb);
}

EFI_STATUS Stop(EFI_DRIVER_BINDING_PROTOCOL* driver, EFI_HANDLE controller, size_t = 0,
                EFI_HANDLE* = nullptr) {
  if (const auto found = gPointers.find(controller); found != gPointers.end()) {
    SetPolling(found->second, false);
    gPointers.erase(found);
    // A button that was down when the plug was pulled must not stay down.
    ReportPointer({});
  }
  return gBS->CloseProtocol(controller, &EFI_USB_IO_PROTOCOL::kGuid, driver->DriverBindingHandle, controller);
}

EFI_STATUS Supported(EFI_DRIVER_BINDING_PROTOCOL* driver, EFI_HANDLE controller,
                     const EFI_DEVICE_PATH_PROTOCOL*) {
  EFI_USB_IO_PROTOCOL* usb = gPointers.contains(controller) ? nullptr : Claim(driver, controller);
  if (usb == nullptr) return EFI_UNSUPPORTED;
  const bool is_pointer = Probe(*usb).has_value();
  Stop(driver, controller);
  return is_pointer ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS Start(EFI_DRIVER_BINDING_PROTOCOL* driver, EFI_HANDLE controller,
                 const EFI_DEVICE_PATH_PROTOCOL*) {
  EFI_USB_IO_PROTOCOL* usb = Claim(driver, controller);
  if (usb == nullptr) return EFI_UNSUPPORTED;
  const std::optional<UsbPointer> pointer = Probe(*usb);
  const EFI_STATUS status = pointer ? SetPolling(gPointers[controller] = *pointer, true) : EFI_UNSUPPORTED;
  if (EFI_ERROR(status)) Stop(driver, controller);
  return status;
}

EFI_DRIVER_BINDING_PROTOCOL gDriverBinding{Supported, Start, Stop, kDriverVersion};

}  // namespace

void InstallUsbPointerDriver() {
  gPointers.clear();
  gDriverBinding.ImageHandle = gBoardImage;
  gDriverBinding.DriverBindingHandle = nullptr;
  InstallProtocol(gDriverBinding.DriverBindingHandle, gDriverBinding);
}

}  // namespace board
