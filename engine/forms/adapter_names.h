// A network driver publishes the same forms for each adapter, under the same titles. The MAC address in the
// path of the device that the forms belong to tells them apart, as it does in the platform's own browser.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/hii.h"

// "MAC:52:54:00:12:34:01"; nothing for forms that belong to no network adapter.
std::optional<std::u16string> GetAdapterName(EFI_HII_HANDLE handle);

// "VLAN Configuration (MAC:52:54:00:12:34:01)". A title that gives the address already stays as it is.
std::u16string NameAfterAdapter(std::u16string title, EFI_HII_HANDLE handle);
