// Telling the user that Secure Boot refused a boot target. Any other status shows nothing.
#pragma once

#include "platform/uefi/status.h"

// For the result of a legacy boot.
void ReportSecurityViolation(EFI_STATUS status);

// For the result of LoadImage, which may also refuse with EFI_ACCESS_DENIED.
void ReportImageLoadDenied(EFI_STATUS status);
