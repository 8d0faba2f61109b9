// A USB mouse or tablet.
#pragma once

#include "platform/support/bytes.h"
#include "platform/uefi/usb_io.h"

namespace host {

class UsbPointer : public EFI_USB_IO_PROTOCOL {
 public:
  // Plugs the device in and connects the drivers that are there. It lives until the machine powers off.
  static UsbPointer& Attach(ByteSpan report_descriptor);

  // False when no driver polls the device.
  bool Send(ByteSpan report);
  void Unplug();

 private:
  explicit UsbPointer(ByteSpan report_descriptor);
  ByteVector Descriptor(uint8_t type) const;

  ByteVector report_descriptor_;
  EFI_HANDLE handle_ = nullptr;
  EFI_ASYNC_USB_TRANSFER_CALLBACK callback_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace host
