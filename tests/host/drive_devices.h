// Drives whose devices answer for themselves: an NVMe controller through its pass-through protocol, a USB
// stick through USB I/O, each as the hardware and the platform's drivers answer.
#pragma once

#include <string_view>

#include "tests/host/drives.h"

namespace host {

struct NvmeController {
  std::string_view Model;
  std::string_view Serial;
  // A controller that fails the identify command.
  bool Silent = false;
};

// The controller in a PCI slot, with namespace 1 holding a file system. Its bus driver names the namespace
// by serial, model and namespace id, each padded to its field's width.
Drive& AttachNvmeDrive(uint8_t slot, const NvmeController& controller);

// Behind the next free USB port; a stick without a product string when `product` is empty.
Drive& AttachUsbStick(std::u16string_view product);

}  // namespace host
