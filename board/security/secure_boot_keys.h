// The board's own Secure Boot keys. A new board has none, and the platform is in setup mode, where it starts
// any image; the board then enrolls its db, KEK and platform key from its volume, after which the user can
// turn Secure Boot on in the platform's form, and only images signed with the board's db key start.
#pragma once

namespace board {

void EnrollSecureBootKeys();

}  // namespace board
