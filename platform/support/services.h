// The image's way to the platform: its handle and the service tables, kept by the entry point.
#pragma once

#include "platform/uefi/system_table.h"

extern EFI_HANDLE gImageHandle;
extern EFI_SYSTEM_TABLE* gST;
extern EFI_BOOT_SERVICES* gBS;
extern EFI_RUNTIME_SERVICES* gRT;

void KeepServiceTables(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

// For a change to a service table: its header's checksum, over the header's size, is made to match again.
void UpdateTableChecksum(EFI_TABLE_HEADER& header);

// Null when the system table lists no such table.
void* GetConfigurationTable(const EFI_GUID& guid);

// Reads away what was typed so far on the console input, at most a bound of keys, so that a keyboard that
// never runs dry cannot hold the caller up. A keyboard reset with keys waiting makes the user wait seconds.
void DropTypedKeys();

// Shows the reason on the console and halts. For states from which going on could damage stored settings.
[[noreturn]] void StopWithMessage(const char16_t* reason);
