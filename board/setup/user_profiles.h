// The add-on behind setup's user-profile page: the board's settings as the bytes of a file, and back.
#pragma once

#include "platform/protocols/setup_services.h"

namespace board {

// Runs the page until the user leaves it.
EFI_STATUS OpenUserProfiles();

// Works on setup's working settings. Passwords are neither exported nor changed.
EFI_STATUS TransferUserProfile(USER_PROFILE_MODE mode, size_t* size, void** data);

}  // namespace board
