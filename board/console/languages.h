// Offers the firmware's nine languages in "PlatformLangCodes", and keeps the user's choice among them.
#pragma once

namespace board {

void InstallLanguages();

}  // namespace board
