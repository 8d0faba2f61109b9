// What the graphical setup needs of the firmware-update utility, which implements it.
#pragma once

// Opens the utility.
void EnterQkFlash();
