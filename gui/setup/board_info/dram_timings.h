// The columns beside the questions of the tuning forms: the timing that each memory channel uses now, or a
// regulator's present voltage. A question is known by its prompt's id in the board's strings.
#pragma once

#include <optional>
#include <string>

#include "platform/uefi/base.h"

// Columns 0 and 1, for channels A and B.
inline constexpr uint8_t kTimingChannelColumns = 1;
// A single, wider column.
inline constexpr uint8_t kTimingVoltageColumn = 255;

// One of the two above; nothing for a question without columns.
std::optional<uint8_t> GetDramTimingItemValue(EFI_STRING_ID prompt);

// Empty for a channel without memory, and when the controller does not answer.
std::u16string GetDramTimingItemText(EFI_STRING_ID prompt, uint8_t column);
