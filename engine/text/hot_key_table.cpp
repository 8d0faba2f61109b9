#include "engine/text/hot_key_table.h"

#include <algorithm>

#include "engine/text/hot_key_handlers.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_input_ex.h"

namespace {

constexpr uint32_t kModifierPairs[] = {
    EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_SHIFT_PRESSED,
    EFI_RIGHT_CONTROL_PRESSED | EFI_LEFT_CONTROL_PRESSED,
    EFI_RIGHT_ALT_PRESSED | EFI_LEFT_ALT_PRESSED,
    EFI_RIGHT_LOGO_PRESSED | EFI_LEFT_LOGO_PRESSED,
};

constexpr POST_HOT_KEY Plain(uint16_t scan_code) {
  return {scan_code, CHAR_NULL, 0};
}

constexpr HOT_KEY_ENTRY kHotKeys[] = {
    {Plain(SCAN_F3), MyFavoriteHotKey, false},
    {Plain(SCAN_F4), OnLightingHotKey, false},
    {Plain(SCAN_F7), OnToggleModeKey, false},
    {Plain(SCAN_F8), OnBootMenuKey, false},
    {Plain(SCAN_F9), SearchHotKey, false},
    {Plain(SCAN_F12), CaptureScreenHotKey, false},
    {Plain(SCAN_F6), FanControlHotKey, false},
    {Plain(SCAN_F10), OnSaveAndExitKey, false},
    {Plain(SCAN_F2), OnLoadPreviousValuesKey, true},
    {Plain(SCAN_F5), OnLoadDefaultsKey, true},
    {Plain(SCAN_F1), OnHelpKey, true},
    {Plain(SCAN_ESC), OnEscapeKey, false},
    {Plain(SCAN_F11), [] {}, false},
};

}  // namespace

const std::span<const HOT_KEY_ENTRY> gHotKeyTable = kHotKeys;

bool MatchKeyShiftState(uint32_t actual, uint32_t wanted) {
  actual &= ~EFI_SHIFT_STATE_VALID;
  wanted &= ~EFI_SHIFT_STATE_VALID;
  for (const uint32_t pair : kModifierPairs) {
    if ((wanted & pair) == pair && (actual & pair) != 0) actual |= pair;
  }
  return actual == wanted;
}

bool MatchesHotKey(const KEY_DATA_RECORD& key, const POST_HOT_KEY& wanted) {
  return key.ScanCode == wanted.ScanCode && key.UnicodeChar == wanted.UnicodeChar &&
         MatchKeyShiftState(key.KeyShiftState, wanted.ShiftState);
}

bool IsSetupHotKey(const KEY_DATA_RECORD& key) {
  return std::ranges::any_of(gHotKeyTable,
                             [&](const HOT_KEY_ENTRY& row) { return MatchesHotKey(key, row.Key); });
}

void DispatchHotKey(const KEY_DATA_RECORD& key) {
  for (const HOT_KEY_ENTRY& row : gHotKeyTable) {
    if (MatchesHotKey(key, row.Key)) row.Handler();
  }
}
