// The addresses that the caller, the DNS client and the HTTP client hand to one another, and routes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/uefi/ip4.h"

// The name servers of the cable's lease, in its order, left by Start.
extern std::vector<EFI_IPv4_ADDRESS> gNetLeaseNameServers;

// Set by the caller before DNSInit.
extern EFI_IPv4_ADDRESS gNetStationAddress;
extern EFI_IPv4_ADDRESS gNetDnsServerAddress;

// Found by GetIPbyName: the first of the server's addresses, for HTTPConnect, and all of them, to be tried in
// turn.
extern EFI_IPv4_ADDRESS gNetServerAddress;
extern std::vector<EFI_IPv4_ADDRESS> gNetServerAddresses;

inline constexpr EFI_IPv4_ADDRESS kNoAddress{};

// Four decimal numbers with dots between them. White space may surround them.
std::optional<EFI_IPv4_ADDRESS> ParseDottedAddress(std::u16string_view text);

// Fills in an address with one default route. The route table is pool memory, and the caller's to free.
EFI_STATUS MakeIpConfig(const EFI_IPv4_ADDRESS& station, const EFI_IPv4_ADDRESS& mask,
                        const EFI_IPv4_ADDRESS& gateway, EFI_IP4_IPCONFIG_DATA& config);
