// Between setup's fan page and the board's other drivers.
#pragma once

#include "platform/uefi/base.h"

// Installed on a new handle whenever setup has loaded its fan profiles; the interface is the three records.
inline constexpr EFI_GUID FAN_PROFILES_PROTOCOL_GUID = "668A01C6-3A88-4C0A-9152-A1B83FB84196"_guid;

// Installed without an interface to ask the board to find each fan's lowest duty. The answer is in the
// calibration variables.
inline constexpr EFI_GUID FAN_OPTIMIZE_REQUEST_PROTOCOL_GUID = "11E1E16E-6536-45B2-B4BD-1BD92C0516DC"_guid;
