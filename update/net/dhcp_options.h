// The options of a DHCP message (RFC 2131, RFC 2132) that the client reads from its lease.
#pragma once

#include <vector>

#include "platform/support/bytes.h"
#include "platform/uefi/network.h"

// The name servers of option 6, in the server's order, from a whole message: the fixed header, the magic
// cookie and the options. None when the message is not one or names none.
std::vector<EFI_IPv4_ADDRESS> LeaseNameServers(ByteSpan message);
