// The one DNS question that the client asks (RFC 1035), and its answer.
#pragma once

#include <optional>
#include <vector>

#include "platform/support/bytes.h"
#include "platform/uefi/network.h"

// What an answer says about the name asked for, through the aliases that it gives.
struct DnsAnswer {
  // In the answer's order.
  std::vector<EFI_IPv4_ADDRESS> Addresses;
  // The name that the aliases lead to, when the answer holds no address for it; else empty.
  std::string Alias;
  // The server had more to say than fits in a datagram.
  bool Truncated = false;
};

// Nothing for a name with an empty or overlong label, or one too long for a query.
std::optional<ByteVector> BuildDnsQuery(uint16_t transaction_id, std::string_view host);

// Nothing, with the reason traced, for an answer that is not one to that query.
std::optional<DnsAnswer> DNS_Check_Answer(ByteSpan query, ByteSpan answer);
