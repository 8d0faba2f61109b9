/*
 * Simulates a USB pointing device by implementing the USB I/O protocol that a driver binds to.
 * Attach creates the device and connects drivers to it; a driver then reads the descriptors and
 * registers a callback through the interrupt transfer, and Send passes reports to that callback.
 * Devices belong to gDevices until power-off, even after Unplug, so a reference from Attach stays
 * good until then.
 */
#include "tests/host/usb_pointer.h"

#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "platform/uefi/usb_descriptors.h"
#include "tests/host/machine.h"

namespace host {
namespace {

constexpr EFI_USB_INTERFACE_DESCRIPTOR kInterface{.Length = sizeof(kInterface),
                                                  .DescriptorType = USB_DESCRIPTOR_INTERFACE,
                                                  .NumEndpoints = 1,
                                                  .InterfaceClass = USB_CLASS_HID};
constexpr EFI_USB_ENDPOINT_DESCRIPTOR kEndpoint{.Length = sizeof(kEndpoint),
                                                .DescriptorType = USB_DESCRIPTOR_ENDPOINT,
                                                .EndpointAddress = USB_DIRECTION_IN | 1,
                                                .Attributes = USB_ENDPOINT_INTERRUPT,
                                                .MaxPacketSize = 8,
                                                .Interval = 4};

std::vector<std::unique_ptr<UsbPointer>> gDevices;
// The initialiser registers the step once, before any test runs. Power-off destroys the devices
// directly, without disconnecting their drivers.
[[maybe_unused]] const bool gUnpluggedAtPowerOff = AtPowerOff([] { gDevices.clear(); });

template <auto& kDescriptor>
EFI_STATUS Give(auto* descriptor) {
  *descriptor = kDescriptor;
  return EFI_SUCCESS;
}

}  // namespace

// The protocol is a table of plain function pointers, so the lambdas capture nothing and reach the
// device by casting `self` back to UsbPointer.
UsbPointer::UsbPointer(ByteSpan report_descriptor)
    : EFI_USB_IO_PROTOCOL{}, report_descriptor_(ToVector(report_descriptor)) {
  UsbGetInterfaceDescriptor = [](auto*, auto* descriptor) { return Give<kInterface>(descriptor); };
  UsbGetEndpointDescriptor = [](auto*, uint8_t, auto* descriptor) { return Give<kEndpoint>(descriptor); };
  UsbGetDeviceDescriptor = [](auto*, auto*) -> EFI_STATUS { return EFI_UNSUPPORTED; };
  UsbControlTransfer = [](auto* self, auto* request, auto, auto, void* data, size_t size,
                          auto*) -> EFI_STATUS {
    // The high byte of Value holds the descriptor type and the low byte, its index, is ignored:
    // 0x2200 asks for type 0x22.
    const ByteVector descriptor = static_cast<UsbPointer*>(self)->Descriptor(request->Value >> 8);
    // Succeeds only if the bytes copied fill the whole request; asking for more than the
    // descriptor holds is a device error.
    return CopyBytes({static_cast<uint8_t*>(data), size}, descriptor) == size ? EFI_SUCCESS
                                                                              : EFI_DEVICE_ERROR;
  };
  UsbAsyncInterruptTransfer = [](auto* self, auto, BOOLEAN on, auto, auto, auto callback,
                                 void* context) -> EFI_STATUS {
    // Switching the transfer off clears the callback, after which Send delivers nothing.
    static_cast<UsbPointer*>(self)->callback_ = on ? callback : nullptr;
    static_cast<UsbPointer*>(self)->context_ = context;
    return EFI_SUCCESS;
  };
}

UsbPointer& UsbPointer::Attach(ByteSpan report_descriptor) {
  // The vector holds pointers, so attaching further devices does not move this one.
  UsbPointer& device = *gDevices.emplace_back(new UsbPointer(report_descriptor));
  // The protocol must be on the handle before ConnectController offers it to the drivers.
  InstallProtocol<EFI_USB_IO_PROTOCOL>(device.handle_, device);
  gBS->ConnectController(device.handle_, nullptr, nullptr, true);
  return device;
}

// Any type but the report descriptor gets the whole configuration, whose total length covers the
// four descriptors written below. The HID one carries the report descriptor's size, from which a
// driver knows how much to request.
ByteVector UsbPointer::Descriptor(uint8_t type) const {
  if (type == USB_DESCRIPTOR_HID_REPORT) return report_descriptor_;
  const USB_HID_DESCRIPTOR hid{.Length = sizeof(hid),
                               .DescriptorType = USB_DESCRIPTOR_HID,
                               .ReportDescriptorLength = static_cast<uint16_t>(report_descriptor_.size())};
  const USB_CONFIGURATION_DESCRIPTOR head{
      sizeof(head), USB_DESCRIPTOR_CONFIGURATION,
      sizeof(head) + sizeof(kInterface) + sizeof(hid) + sizeof(kEndpoint)};
  return ByteWriter().Write(head).Write(kInterface).Write(hid).Write(kEndpoint).Take();
}

// Returns false when no driver is listening. The callback runs before this returns, at TPL_NOTIFY,
// and gets a copy of the report, which is gone afterwards.
bool UsbPointer::Send(ByteSpan report) {
  if (callback_ == nullptr) return false;
  ByteVector data = ToVector(report);
  const TplGuard guard(TPL_NOTIFY);
  callback_(data.data(), data.size(), context_, 0);
  return true;
}

void UsbPointer::Unplug() {
  // Drivers are disconnected while the protocol is still installed, so they can still call it to
  // stop their transfer.
  gBS->DisconnectController(handle_, nullptr, nullptr);
  UninstallProtocol<EFI_USB_IO_PROTOCOL>(handle_, *this);
}

}  // namespace host
