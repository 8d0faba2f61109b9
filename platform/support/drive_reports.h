// What a drive reports of itself when its bus is asked: the model in an NVMe controller's identify data, and
// the strings of a USB device's descriptors.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/usb_io.h"

// A string descriptor in the device's first language. Nothing for index 0, which names no string.
std::optional<std::u16string> ReadUsbString(EFI_USB_IO_PROTOCOL& usb, uint8_t index);

// The model of an NVMe drive or the product of a USB device, without the blanks that pad it. Nothing for a
// disk on any other bus, or when the device does not answer.
std::optional<std::u16string> GetReportedModel(EFI_HANDLE disk);
