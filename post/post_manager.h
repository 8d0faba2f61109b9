// The post-manager protocol's tables, and the provider to which its user interface may be delegated.
#pragma once

#include "platform/protocols/post_ui_provider.h"

// The graphical setup replaces some members while it runs, so call popups through this table.
extern POST_MANAGER_PROTOCOL gPostManager;
extern BOOT_LOGO_INVALIDATE_PROTOCOL gBootLogoInvalidate;

// The members as this driver gives them, and no provider found yet: how a new start of the driver begins.
void ResetPostManager();

// Hands the engine's state to the provider and returns it; null when there is none to use.
POST_UI_PROVIDER_PROTOCOL* ConnectPostUiProvider();
