// Loading, ordering, deleting and saving the Boot#### and Driver#### options. The records themselves are in
// engine/boot_lists.h.
#pragma once

#include "engine/boot_lists.h"

// Reads all options and hot keys anew and rewrites BootOrder and DriverOrder so that they name every option
// once. On the short boot path it reads only the first option of BootOrder and writes nothing.
EFI_STATUS LoadBootOptions();

// Reads them anew if another driver has changed BootOrder since, as a platform that connects more devices
// when setup or the boot menu is entered may.
void ReloadBootOptionsIfChanged();

void RebuildBootOrder();
void RebuildDriverOrder();

enum class OptionKind { Boot, Driver };

void MoveHiddenOptionsLast(OptionKind kind, std::span<uint16_t> order);

// Both tell the user when they succeed. The variable goes at the next save; a discard brings the option
// back. A legacy option is refused with EFI_UNSUPPORTED.
EFI_STATUS DeleteBootOption(uint16_t number);
EFI_STATUS DeleteDriverOption(uint16_t number);

// Writes every cached variable, the options' active bits and the orders. EFI_ABORTED when a form's no-submit
// condition refused the save, of which the user has been told; otherwise the first write error, which the
// caller shows with ReportSaveFailure.
EFI_STATUS SaveSetupVariables();
