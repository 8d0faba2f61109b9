// A card of POST's keys, shown in the hot-key picture boot flow until a key is pressed.
#pragma once

namespace board {

void InstallHotKeyPicture();

}  // namespace board
