// The platform under this board may publish a boot graphics table for a logo of its own. An operating system
// must find ours alone.
#pragma once

namespace board {

void InstallBootGraphicsGuard();

}  // namespace board
