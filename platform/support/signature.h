// Signatures by the firmware's signing key: RSA with PKCS #1 v1.5 padding over SHA-256.
#pragma once

#include "platform/support/bytes.h"

bool HasFirmwareSignature(ByteSpan data, ByteSpan signature);
