// The on-screen keyboard protocol: a US keyboard, or a pad of digits, for users who have only a pointer.
#pragma once

namespace board {

void InstallOnScreenKeyboard();

}  // namespace board
