// The board's formset in the HII database.
#pragma once

#include <string_view>

#include "platform/uefi/base.h"

namespace board {

void InstallFormset();

// The formset's package list, which holds all of the board's strings.
extern EFI_HII_HANDLE gFormsetHandle;

// Gives a string the same text in every language.
void SetFormsetString(EFI_STRING_ID id, std::u16string_view text);

}  // namespace board
