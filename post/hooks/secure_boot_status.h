// What the Secure Boot page shows about the key stores and the platform's mode.
#pragma once

#include <optional>

#include "platform/support/bytes.h"

// Judges each key store and publishes the result. A malformed store stops it before anything is written.
void ComputeSecureVarPresent();

// Hands the status and the mode variables to the form browser's working copies.
void PublishSecureBootStatus();

// Nothing when the bytes are not a run of acceptable signature lists.
std::optional<size_t> CountSignatureListEntries(ByteSpan store);
