// The package list in an image's resources. The interface is the list itself.
#pragma once

#include "platform/uefi/hii.h"

inline constexpr EFI_GUID EFI_HII_PACKAGE_LIST_PROTOCOL_GUID = "6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC"_guid;
