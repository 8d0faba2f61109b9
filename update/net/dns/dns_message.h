// The one DNS question that the client asks (RFC 1035), and its answer.
#pragma once

#include <optional>

#include "platform/support/bytes.h"
#include "platform/uefi/network.h"

// Nothing for a name with an empty or overlong label, or one too long for a query.
std::optional<ByteVector> BuildDnsQuery(uint16_t transaction_id, std::string_view host);

// The first address in the answer to that query. Traces why there is none.
std::optional<EFI_IPv4_ADDRESS> DNS_Check_Answer(ByteSpan query, ByteSpan answer);
