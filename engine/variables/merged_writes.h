// Variables that another driver writes while the save hands it its store, as HTTP Boot makes a boot option
// and puts it into BootOrder when it is given a new URI. Setup's copy, staged before, must not undo that: the
// staged writes are merged into what storage holds once the drivers' stores are written.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/support/pool.h"
#include "platform/support/staged_variables.h"

// What storage holds of each write's variable, before the drivers are handed their stores.
std::vector<std::optional<Buffer>> ReadStoredValues(std::span<const StagedWrite> writes);

// BootOrder and DriverOrder keep the options that storage has and setup does not know, whenever the driver
// made them; a variable that changed since `before` was read keeps what the driver wrote, except for the
// bytes that setup changed. Without `before`, only the orders are merged. True when a write changed.
bool MergeDriverWrites(std::vector<StagedWrite>& writes, std::span<const std::optional<Buffer>> before);
