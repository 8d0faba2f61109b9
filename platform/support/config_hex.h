// The hexadecimal forms in which HII configuration strings carry numbers, names and raw bytes.
#pragma once

#include <optional>

#include "platform/support/bytes.h"

// The run of hexadecimal digits at the start of the text.
std::u16string_view LeadingHexDigits(std::u16string_view text);

// A number, most significant digit first, and its little-endian bytes.
ByteVector HexStringToBuffer(std::u16string_view text);
std::u16string BufferToHexString(ByteSpan bytes);

// Four digits for each 16-bit unit. Nothing when the digits do not divide by four.
std::optional<ByteVector> ConfigHexToUnicodeBuffer(std::u16string_view text);

// Up to 8 bytes as a number, more as UTF-16 text up to its terminator or the last byte.
std::u16string ValueToConfigHex(ByteSpan value);

// The "NAME=" form, and the "GUID=" and "PATH=" form.
std::u16string UnicodeToConfigHex(std::u16string_view name);
std::u16string BytesToConfigHex(ByteSpan bytes);

// Turns a response into the request for it.
std::u16string StripConfigValues(std::u16string_view configuration);
