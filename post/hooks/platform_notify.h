// Hook handlers that pass moments of POST and the boot on to the platform's drivers, if they care.
#pragma once

#include "platform/uefi/base.h"

void RunPostCheckProtocolHook(EFI_EVENT event, void* context);
void RunBeforeBootProtocolHook();
void RunAfterBootProtocolHook();

// Does not return when a driver has asked for a reset.
void PerformRequestedResetHook();

// Signals CONSOLE_INPUT_READY_GROUP now or, without a keyboard yet, as soon as there is one.
void SignalConsoleReadyWhenInputReady();

// Counts the saves in "SetUpdateCountVar".
void IncrementUpdateCounter();
