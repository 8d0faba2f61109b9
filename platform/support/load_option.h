// The stored form of a Boot#### or Driver#### variable.
#pragma once

#include <optional>
#include <string>

#include "platform/support/bytes.h"

inline constexpr uint32_t LOAD_OPTION_ACTIVE = 0x1;
inline constexpr uint32_t LOAD_OPTION_HIDDEN = 0x8;

struct LoadOption {
  uint32_t Attributes = 0;
  std::u16string Description;
  ByteVector FilePathList;
  ByteVector OptionalData;
};

// Nothing when a length, the description's terminator or a node of the first path is wrong.
std::optional<LoadOption> ParseLoadOption(ByteSpan value);
ByteVector SerialiseLoadOption(const LoadOption& option);

std::u16string BootOptionVariableName(uint16_t number);
