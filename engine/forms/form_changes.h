// Saving or discarding one form, with the forms that it leads to, at a driver's request.
#pragma once

#include "platform/uefi/status.h"

// Writes as much as it can and returns the first error.
EFI_STATUS ApplyFormChanges(size_t page_id);
EFI_STATUS DiscardFormChanges(size_t page_id);
