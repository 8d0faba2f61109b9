// Storage that belongs to another driver, read and written as HII configuration strings.
#pragma once

#include "engine/data/setup_tables.h"

// "GUID=...&NAME=...&PATH=..."; nothing when the variable's formset has no driver with a device path.
std::optional<std::u16string> GetConfigHeader(const VARIABLE_INFO& variable);

// "OFFSET=...&WIDTH=..."
std::u16string FormatBlockName(size_t offset, size_t width);

// Always `width` bytes; nothing when they cannot be read.
std::optional<ByteVector> ExtractVariableConfig(VariableIndex index, size_t offset, size_t width);

// EFI_NOT_FOUND when there is no driver to take it.
EFI_STATUS RouteVariableConfig(VariableIndex index, ByteSpan value);

// Applies every OFFSET, WIDTH and VALUE block, making the buffer longer where needed.
EFI_STATUS ApplyConfigToBuffer(ByteVector& buffer, std::u16string_view configuration);
