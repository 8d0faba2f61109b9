// Quick mode's tuning choice (a TuningModeOption), kept in step with the two settings that it stands for.
#pragma once

#include <optional>

#include "platform/uefi/base.h"

// The last one, "Customized", is never chosen by the user.
inline constexpr uint8_t kOcModeCount = 4;

// Nothing while the settings are not in setup's cache.
std::optional<uint8_t> GetOcModeValue();

// A new mode sets the settings and asks for a reset on exit.
EFI_STATUS SetOcModeValue(uint8_t mode);

// Makes the mode "Customized" when the settings have been edited since the snapshot.
void SyncOcModeFromOcmrSettings();

// For after a save or a load of defaults; also a handler of HOOK_CHANGES_DISCARDED.
void SnapshotOcmrSettings();

// A new start of the driver takes its snapshot from the settings that it finds.
void ForgetOcmrSnapshot();
