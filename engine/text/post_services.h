// What the engine needs of POST, which implements it.
#pragma once

#include <optional>
#include <string>

#include "engine/post_state.h"

struct EFI_GRAPHICS_OUTPUT_PROTOCOL;

extern bool gEnterSetupRequested;

// The display in use; null when there is none.
extern EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput;

// Sets the POST screen up and loads the boot hot keys, unless that has been done: the consoles' arrival does
// it only on a platform that has Console Control.
void EnsurePostScreenIsSetUp();

// Prints the firmware's major, minor, build and year with `format`. Nothing when the firmware does not tell.
std::optional<std::u16string> FormatFirmwareVersionString(std::u16string_view format);
