// The form in which passwords are stored. It hides them from a glance and is no hash: whoever can read the
// flash can reverse it.
#pragma once

#include <span>

// Upper-cases and scrambles the whole buffer in place, padding included.
void EncodePassword(std::span<char16_t> password);

// Encodes by the board's hook. Use this one wherever a password is compared or stored.
void FireEncodePasswordHook(std::span<char16_t> password);
