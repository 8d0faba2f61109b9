// The texts and actions of the setup's driver-health pages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/base.h"

struct CONTROL_INFO;

// A controller of the driver being shown.
struct DRIVER_HEALTH_NODE {
  EFI_HANDLE Controller;
  // Null for the controller itself.
  EFI_HANDLE Child;
  // An EFI_DRIVER_HEALTH_STATUS, as last read.
  uint32_t State;
};

extern std::vector<DRIVER_HEALTH_NODE> gDriverHealthList;

// The name and overall state of the n-th driver that reports its health.
std::optional<std::u16string> GetDriverHealthItemText(size_t driver);

// Makes that driver the one shown, lists its controllers and publishes their count for the forms.
EFI_STATUS RefreshDriverHealthControllers(size_t driver);

// The name and state of the n-th listed controller; nothing when there is none or its state cannot be read.
std::optional<std::u16string> GetDriverHealthControllerText(size_t node);

// Does what the controller's state asks for. A driver's configuration form becomes the control's target.
void RunDriverHealthAction(CONTROL_INFO& control, size_t node);
