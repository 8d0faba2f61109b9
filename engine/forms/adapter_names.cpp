#include "engine/forms/adapter_names.h"

#include <algorithm>

#include "engine/variables/driver_call.h"
#include "platform/support/device_path.h"
#include "platform/support/print.h"
#include "platform/uefi/device_path.h"

namespace {

constexpr uint8_t kIfTypeUnknown = 0;
constexpr uint8_t kIfTypeEthernet = 1;
constexpr size_t kEthernetAddressSize = 6;

// An Ethernet address has six bytes; others fill the field, up to their last byte that is not zero.
std::span<const uint8_t> AddressBytes(const MAC_ADDR_DEVICE_PATH& node) {
  const std::span<const uint8_t> field(node.MacAddress);
  if (node.IfType == kIfTypeUnknown || node.IfType == kIfTypeEthernet)
    return field.first(kEthernetAddressSize);
  const auto last = std::find_if(field.rbegin(), field.rend(), [](uint8_t byte) { return byte != 0; });
  return field.first(std::max(kEthernetAddressSize, static_cast<size_t>(field.rend() - last)));
}

std::u16string Lowercase(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

}  // namespace

std::optional<std::u16string> GetAdapterName(EFI_HII_HANDLE handle) {
  const EFI_HANDLE device = GetDriverOfPackageList(handle);
  if (device == nullptr) return std::nullopt;
  for (const DevicePathNode& node : DevicePathNodes(DevicePathOfHandle(device))) {
    if (!node.Is(MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP)) continue;
    const auto address = node.As<MAC_ADDR_DEVICE_PATH>();
    if (!address) return std::nullopt;
    std::u16string name = u"MAC";
    for (const uint8_t byte : AddressBytes(*address)) name += FormatText(u":%02X", byte);
    return name;
  }
  return std::nullopt;
}

std::u16string NameAfterAdapter(std::u16string title, EFI_HII_HANDLE handle) {
  const auto adapter = GetAdapterName(handle);
  if (!adapter) return title;
  const std::u16string address = Lowercase(adapter->substr(adapter->find(u':') + 1));
  std::u16string bare_address = address;
  std::erase(bare_address, u':');
  const std::u16string known = Lowercase(title);
  if (known.find(address) != known.npos || known.find(bare_address) != known.npos) return title;
  return title + u" (" + *adapter + u")";
}
