// The SATA drives' share of a reset from setup.
#pragma once

// Makes each unlocked drive that has a password lock again at the reset, instead of remembering that it was
// unlocked. A handler of HOOK_BEFORE_RESET.
void DisableSataSettingsPreservation();
