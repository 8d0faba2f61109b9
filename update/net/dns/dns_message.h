// The one DNS question that the client asks (RFC 1035), and its answer.
#pragma once

#include <optional>
#include <vector>

#include "platform/support/bytes.h"
#include "platform/uefi/network.h"

// The response codes of a server (RFC 1035, section 4.1.1) that the client tells apart.
enum class DnsRcode : uint8_t { NoError = 0, NameError = 3 };

// What an answer says about the name asked for, through the aliases that it gives.
struct DnsAnswer {
  // In the answer's order.
  std::vector<EFI_IPv4_ADDRESS> Addresses;
  // The name that the aliases lead to, when the answer holds no address for it; else empty.
  std::string Alias;
  size_t AliasesFollowed = 0;
  // The server had more to say than fits in a datagram.
  bool Truncated = false;
  // Other than NoError, the answer holds nothing else.
  DnsRcode Rcode = DnsRcode::NoError;
};

// Nothing for a name with an empty or overlong label, or one too long for a query.
std::optional<ByteVector> BuildDnsQuery(uint16_t transaction_id, std::string_view host);

// Whether a datagram is an answer to the query at all: the same identifier and question. Anyone on the path
// can send one that is not, so the reason is traced and the datagram is only to be dropped.
bool AnswersQuery(ByteSpan query, ByteSpan answer);

// Nothing, with the reason traced, for an answer that is not one to that query, or one that a server which
// does not resolve for us gives.
std::optional<DnsAnswer> DNS_Check_Answer(ByteSpan query, ByteSpan answer);
