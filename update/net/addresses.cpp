#include "update/net/addresses.h"

#include "platform/support/pool.h"
#include "platform/support/strings.h"

std::vector<EFI_IPv4_ADDRESS> gNetLeaseNameServers;
EFI_IPv4_ADDRESS gNetStationAddress;
EFI_IPv4_ADDRESS gNetDnsServerAddress;
EFI_IPv4_ADDRESS gNetServerAddress;
std::vector<EFI_IPv4_ADDRESS> gNetServerAddresses;

namespace {

constexpr std::u16string_view kWhiteSpace = u" \t\r\n";

std::optional<uint8_t> TakeOctet(std::u16string_view& text) {
  if (text.empty() || !IsDecimalDigit(text.front())) return std::nullopt;
  uint32_t value = 0;
  for (; !text.empty() && IsDecimalDigit(text.front()); text.remove_prefix(1)) {
    value = value * 10 + (text.front() - u'0');
    if (value > UINT8_MAX) return std::nullopt;
  }
  return static_cast<uint8_t>(value);
}

}  // namespace

std::optional<EFI_IPv4_ADDRESS> ParseDottedAddress(std::u16string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
  text = text.substr(0, text.find_first_of(kWhiteSpace));
  EFI_IPv4_ADDRESS address{};
  for (uint8_t& octet : address.Addr) {
    if (&octet != address.Addr) {
      if (!text.starts_with(u'.')) return std::nullopt;
      text.remove_prefix(1);
    }
    const auto value = TakeOctet(text);
    if (!value) return std::nullopt;
    octet = *value;
  }
  return text.empty() ? std::optional(address) : std::nullopt;
}

EFI_STATUS MakeIpConfig(const EFI_IPv4_ADDRESS& station, const EFI_IPv4_ADDRESS& mask,
                        const EFI_IPv4_ADDRESS& gateway, EFI_IP4_IPCONFIG_DATA& config) {
  const EFI_IP4_ROUTE_TABLE default_route{.GatewayAddress = gateway};
  auto* table = static_cast<EFI_IP4_ROUTE_TABLE*>(CopyToPool(BytesOf(default_route)));
  if (table == nullptr) return EFI_OUT_OF_RESOURCES;
  config = {.StationAddress = station, .SubnetMask = mask, .RouteTableSize = 1, .RouteTable = table};
  return EFI_SUCCESS;
}
