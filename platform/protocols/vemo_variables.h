// The vendor GUID of the setup's own variables: favourites and the change log.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID gVemoVariableGuid = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
