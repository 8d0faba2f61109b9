// The board's behaviour: which handlers run at each of the engine's hooks, and in which order.
#include "engine/browser/setup_services.h"
#include "engine/hooks.h"
#include "engine/library/password_encoding.h"
#include "engine/text/color_scheme.h"
#include "engine/text_browser/browser_state.h"
#include "gui/setup/board_info/platform_type.h"
#include "gui/setup/board_info/tuning_mode.h"
#include "post/boot/boot_popup.h"
#include "post/boot/device_names.h"
#include "post/boot/launch.h"
#include "post/flow/hot_keys.h"
#include "post/flow/post_start.h"
#include "post/graphics/logo.h"
#include "post/graphics/video_mode.h"
#include "post/hooks/cpu_variants.h"
#include "post/hooks/csm_state.h"
#include "post/hooks/engine_defaults.h"
#include "post/hooks/legacy_region.h"
#include "post/hooks/loader_redirect.h"
#include "post/hooks/platform_notify.h"
#include "post/hooks/post_hint.h"
#include "post/hooks/post_sign_on.h"
#include "post/hooks/sata_reset.h"
#include "post/hooks/secure_boot_status.h"
#include "post/hooks/tpm_status.h"
#include "post/popups/popups.h"
#include "post/security/hdd_unlock.h"
#include "post/security/password_storage.h"
#include "post/security/passwords.h"

namespace {

const HOOK_ENTRY kHooks[] = {
    {HOOK_DRAW_POST_LOGO,
     {DrawPostLogoHook, ClearPostHintHook, PerformRequestedResetHook, Draw4kPostLogoHook,
      SignalConsoleReadyWhenInputReady, Draw4kBoardLogoHook}},
    {HOOK_POST_PASSWORD_CHECK, {CheckUserPasswordHook, RegisterHddSecurityNotify}},
    // The key stores' status is also judged at entry, for the Secure Boot page shows it from the start.
    {HOOK_ENTER_SETUP,
     {CheckSetupEntryPassword, AddPortLabelsToBootNames, QueryWindowsBootHook, ComputeSecureVarPresent}},
    {HOOK_PROCEED_TO_BOOT, {}},
    {HOOK_DRIVER_ENTRY, {InitPostHook, InstallPostKeyStatusProtocol, ProtectStoredPasswords}},
    {HOOK_BOOT_FLOW_START, {}},
    {HOOK_MAP_KEY_ACTION, {MapKeyToActionDefault}},
    {HOOK_POLL_POST_KEYS, {PollPostHotKeys, RunPostCheckProtocolHook}},
    {HOOK_BEFORE_LEGACY_BOOT, {SelectSetupVideoMode, ClearReservedRegionBeforeBoot}},
    {HOOK_AFTER_LEGACY_BOOT, {BootRemainingGroupDevicesHook}},
    {HOOK_BEFORE_EFI_BOOT,
     {ClosePostEventBeforeBoot, SelectSetupVideoMode, HandOverAcpiSmbiosHook, RunBeforeBootProtocolHook,
      LaunchWindowsBootManagerHook}},
    {HOOK_AFTER_EFI_BOOT, {RunAfterBootProtocolHook}},
    {HOOK_SETTINGS_SAVED, {IncrementUpdateCounter}},
    {HOOK_DEFAULTS_LOADED, {ComputeSecureVarPresent, PublishTpmStatus}},
    {HOOK_POST_WAIT_TICK, {}},
    {HOOK_RESERVED_10, {}},
    {HOOK_RESERVED_11, {}},
    {HOOK_RESERVED_12, {}},
    {HOOK_RESERVED_13, {}},
    {HOOK_ENCODE_PASSWORD, {EncodePassword}},
    {HOOK_GET_COLOR_SCHEME, {GetColorSchemeDefault}},
    {HOOK_KEY_REJECTED, {}},
    {HOOK_USER_DEFAULTS_RESTORED, {}},
    {HOOK_DEFAULTS_CACHE_BUILT, {}},
    {HOOK_CHANGES_DISCARDED, {ComputeSecureVarPresent, SnapshotOcmrSettings}},
    {HOOK_VARIABLE_CHANGED, {}},
    {HOOK_BBS_POPUP, {ShowBootPopupViaPostMenu}},
    {HOOK_BOOT_POPUP_CHOICE, {RecordBbsPopupAndBoot}},
    {HOOK_LOAD_OPTIMAL_DEFAULTS, {LoadDefaultsHook}},
    {HOOK_BEFORE_RESET, {ClearCmosBank2Flag84, DisableSataSettingsPreservation}},
    {HOOK_MAP_MOUSE_ACTION, {MapMouseToActionDefault}},
    {HOOK_BOOT_BY_POSITION, {}},
    {HOOK_POST_SCREEN_READY, {WritePostSignOnHook}},
    {HOOK_PREPARE_SETUP_ITEMS,
     {AdjustSetupPageLinks, InstallControlActionOverrides, DetectCpuVariantAHook, DetectCpuVariantBHook}},
    {HOOK_POST_SCREEN_REDRAWN, {SignalConsoleReadyWhenInputReady}},
    {HOOK_RESERVED_24, {}},
    {HOOK_CONSOLE_REINITIALIZED, {}},
    {HOOK_SETUP_STARTED, {InitCsmStateHook, InstallSetupServices}},
    {HOOK_RESERVED_27, {}},
};

}  // namespace

const std::span<const HOOK_ENTRY> gHookTable = kHooks;
