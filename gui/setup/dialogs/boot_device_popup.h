// The list of boot devices that a hot key asks for during POST.
#pragma once

// Boots what the user chooses. Returns when that was setup, or nothing would boot.
void ShowBootDevicePopup();
