// How the machine's parts fill in the service tables at power-on.
#pragma once

#include "platform/uefi/system_table.h"

namespace host {

// PowerOn calls these in the order listed, on tables it has just cleared; a part may therefore
// rely on those above it.
void InstallMemoryServices(EFI_BOOT_SERVICES& services);
void InstallEventServices(EFI_BOOT_SERVICES& services);
void InstallProtocolServices(EFI_BOOT_SERVICES& services);
void InstallImageServices(EFI_BOOT_SERVICES& services);
void InstallVariableServices(EFI_RUNTIME_SERVICES& services);
void InstallRealTimeClock(EFI_RUNTIME_SERVICES& services);
void InstallProcessor();
void InstallKeyboard(EFI_SYSTEM_TABLE& table);
void InstallTextConsole(EFI_SYSTEM_TABLE& table);
// Takes the handle by value, so InstallTextConsole must already have put its protocol on the
// table's ConsoleOutHandle.
void InstallGraphics(EFI_HANDLE console);
void InstallHiiDatabase();
void InstallHiiFont();
void InstallConfigRouting();
void InstallCollation();
void InstallDevicePathToText();

void ForgetProtocolNotifications(EFI_EVENT event);

}  // namespace host
