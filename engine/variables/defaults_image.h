// Reading a defaults image: whole variables in the format of a flash variable store.
#pragma once

#include <optional>

#include "engine/data/defaults_records.h"
#include "platform/support/bytes.h"

// The newest intact copy of the variable's value, inside `image`.
std::optional<ByteSpan> GetNvarVariable(ByteSpan image, std::u16string_view name, const EFI_GUID& guid);
