// Hook handlers through which a platform driver can divert the boot to a recovery system's boot manager.
#pragma once

// Tells that driver that setup is being entered.
void QueryWindowsBootHook();

// Starts the requested boot manager, if there is one, ahead of the boot target.
void LaunchWindowsBootManagerHook();
