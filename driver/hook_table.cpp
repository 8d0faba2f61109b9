// The board's behaviour: which handlers run at each of the engine's hooks, and in which order.
#include "engine/browser/setup_services.h"
#include "engine/hooks.h"
#include "engine/library/password_encoding.h"
#include "post/graphics/logo.h"
#include "post/popups/popups.h"

namespace {

const HOOK_ENTRY kHooks[] = {
    {HOOK_DRAW_POST_LOGO, {DrawPostLogoHook, Draw4kPostLogoHook}},
    {HOOK_POST_PASSWORD_CHECK, {}},
    {HOOK_ENTER_SETUP, {}},
    {HOOK_PROCEED_TO_BOOT, {}},
    {HOOK_DRIVER_ENTRY, {}},
    {HOOK_BOOT_FLOW_START, {}},
    {HOOK_MAP_KEY_ACTION, {}},
    {HOOK_POLL_POST_KEYS, {}},
    {HOOK_BEFORE_LEGACY_BOOT, {}},
    {HOOK_AFTER_LEGACY_BOOT, {}},
    {HOOK_BEFORE_EFI_BOOT, {}},
    {HOOK_AFTER_EFI_BOOT, {}},
    {HOOK_SETTINGS_SAVED, {}},
    {HOOK_DEFAULTS_LOADED, {}},
    {HOOK_POST_WAIT_TICK, {}},
    {HOOK_RESERVED_10, {}},
    {HOOK_RESERVED_11, {}},
    {HOOK_RESERVED_12, {}},
    {HOOK_RESERVED_13, {}},
    {HOOK_ENCODE_PASSWORD, {EncodePassword}},
    {HOOK_GET_COLOR_SCHEME, {}},
    {HOOK_KEY_REJECTED, {}},
    {HOOK_USER_DEFAULTS_RESTORED, {}},
    {HOOK_DEFAULTS_CACHE_BUILT, {}},
    {HOOK_CHANGES_DISCARDED, {}},
    {HOOK_VARIABLE_CHANGED, {}},
    {HOOK_BBS_POPUP, {ShowBootPopupViaPostMenu}},
    {HOOK_BOOT_POPUP_CHOICE, {}},
    {HOOK_LOAD_OPTIMAL_DEFAULTS, {}},
    {HOOK_BEFORE_RESET, {}},
    {HOOK_MAP_MOUSE_ACTION, {}},
    {HOOK_BOOT_BY_POSITION, {}},
    {HOOK_POST_SCREEN_READY, {}},
    {HOOK_PREPARE_SETUP_ITEMS, {}},
    {HOOK_POST_SCREEN_REDRAWN, {}},
    {HOOK_RESERVED_24, {}},
    {HOOK_CONSOLE_REINITIALIZED, {}},
    {HOOK_SETUP_STARTED, {InstallSetupServices}},
    {HOOK_RESERVED_27, {}},
};

}  // namespace

const std::span<const HOOK_ENTRY> gHookTable = kHooks;
