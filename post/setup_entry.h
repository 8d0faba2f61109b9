// What the boot manager needs of the graphical setup, beyond what the engine does. The graphical setup
// implements it.
#pragma once

// Tells other drivers and HOOK_ENTER_SETUP that setup is being entered. Only the first call of a boot counts.
void NotifySetupEntry();
// A new start of the driver is a new boot: its first entry counts again, with the language it finds.
void ForgetSetupEntry();
