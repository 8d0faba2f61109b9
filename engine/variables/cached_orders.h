// BootOrder, DriverOrder and LegacyDevOrder as the cache holds them: with a marker in place of each entry
// that is disabled.
#pragma once

#include <optional>

#include "engine/data/variable_indexes.h"
#include "platform/support/bytes.h"

bool IsOrderVariable(VariableIndex index);

// Turns a stored value of one of the three into the cached form. Other variables are left alone.
void MarkDisabledEntries(VariableIndex index, MutableByteSpan value);

// The whole BootOrder or DriverOrder once `number` has been chosen for the place at `offset`. Nothing when
// there is no such place.
std::optional<ByteVector> ConvertOrderValue(VariableIndex index, size_t offset, uint16_t number);

// The cached form of a default order, made to fit the options that exist.
ByteVector FitDefaultOrder(VariableIndex index, ByteSpan order);

// Stores one of the three.
EFI_STATUS WriteOrderVariable(VariableIndex index);
