// POST's handlers of HOOK_DRIVER_ENTRY.
#pragma once

#include "platform/uefi/status.h"

// Also the hook's default.
void InitPostHook();
void InstallPostKeyStatusProtocol();

// Offers the operating system a way into setup, and turns its request into a boot flow.
void ApplyOsIndications();
