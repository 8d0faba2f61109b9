// The engine's side of SETUP_SERVICES_PROTOCOL.
#pragma once

#include "platform/support/bytes.h"
#include "platform/uefi/base.h"

// A handler of HOOK_SETUP_STARTED.
void InstallSetupServices();

// The working value itself, not a copy: changing it changes what is saved. Empty when it is not cached.
MutableByteSpan FindCachedVariable(std::u16string_view name, const EFI_GUID& guid);
