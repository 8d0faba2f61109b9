// What makes a PPPoE session look like plain Ethernet to an IP stack that knows nothing of it.
#pragma once

#include "platform/protocols/pppoe_data.h"

namespace board {

// The session frame for an Ethernet frame of IPv4. Nothing when the packet is beyond the session's MTU.
std::optional<ByteVector> WrapIp4Frame(const VemoPppoeData& session, ByteSpan frame);

// The Ethernet frame for a frame of this session that carries IPv4; nothing for any other.
std::optional<ByteVector> UnwrapIp4Frame(const VemoPppoeData& session, ByteSpan frame);

// Every address but the asker's own lies at the concentrator.
std::optional<ByteVector> AnswerArpRequest(const VemoPppoeData& session, ByteSpan frame);

}  // namespace board
