// Progress, error and debug reports to the platform's status-code listeners.
#pragma once

#include <string_view>

#include "platform/uefi/status_code.h"

// EFI_NOT_FOUND on a platform without the service.
EFI_STATUS ReportStatusCodeValue(uint32_t type, uint32_t value);

// A debug code that carries a line of text.
EFI_STATUS ReportDebugText(std::string_view text);
