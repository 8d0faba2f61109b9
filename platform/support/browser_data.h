// The form browser's uncommitted copy of a variable store, as any driver reaches it: through BrowserCallback,
// from inside one of its Config Access members.
#pragma once

#include "platform/support/bytes.h"
#include "platform/uefi/base.h"

EFI_STATUS SetBrowserVariableData(ByteSpan value, const EFI_GUID& guid, const char16_t* name);
