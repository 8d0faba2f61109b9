// The platform's SHA-256 service.
#pragma once

#include <array>

#include "platform/protocols/digest_service.h"
#include "platform/support/bytes.h"

namespace board {

using Sha256Digest = std::array<uint8_t, kSha256DigestSize>;

Sha256Digest Sha256(ByteSpan data);

void InstallDigestService();

}  // namespace board
