#include "post/flow/hot_keys.h"

#include "engine/hooks.h"
#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_table.h"
#include "engine/text/screen_buffer.h"
#include "generated/strings.h"
#include "platform/support/bytes.h"
#include "platform/support/event.h"
#include "platform/support/load_option.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/simple_text_input_ex.h"
#include "post/boot/boot_logo_status.h"
#include "post/boot/option_variables.h"
#include "post/flow/boot_flow.h"
#include "post/post_manager.h"
#include "post/post_state.h"
#include "post/screen/post_screen.h"

std::vector<BOOT_HOT_KEY> gHotKeyOptions;

namespace {

// A Key#### variable: the option's header, then as many keys as the key data counts.
struct [[gnu::packed]] EFI_KEY_OPTION {
  uint32_t KeyData;
  uint32_t BootOptionCrc;
  uint16_t BootOption;

  uint32_t KeyCount() const { return KeyData >> 30; }
};
static_assert(sizeof(EFI_KEY_OPTION) == 10);

struct KeyOption {
  EFI_KEY_OPTION Header;
  std::vector<EFI_INPUT_KEY> Keys;
};

std::optional<KeyOption> ReadKeyOption(ByteSpan value) {
  ByteReader reader(value);
  KeyOption option{reader.Read<EFI_KEY_OPTION>()};
  for (uint32_t i = 0; i < option.Header.KeyCount(); ++i) option.Keys.push_back(reader.Read<EFI_INPUT_KEY>());
  if (!reader.Ok()) return std::nullopt;
  return option;
}

// A modifier of a key option may be held on either side of the keyboard.
uint32_t ShiftStateOf(uint32_t key_data) {
  constexpr uint32_t kFirstModifier = 1 << 8;
  constexpr uint32_t kModifiers[] = {
      EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED,
      EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED,
      EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED,
      EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED,
      EFI_MENU_KEY_PRESSED,
      EFI_SYS_REQ_PRESSED,
  };
  uint32_t state = EFI_SHIFT_STATE_VALID;
  for (size_t i = 0; i < std::size(kModifiers); ++i) {
    if ((key_data & kFirstModifier << i) != 0) state |= kModifiers[i];
  }
  return state;
}

// The checksum keeps a key from booting whatever has since taken its option's number.
bool NamesItsOption(const EFI_KEY_OPTION& key) {
  const auto option = ReadVariable(BootOptionVariableName(key.BootOption).c_str(), EFI_GLOBAL_VARIABLE);
  uint32_t crc = 0;
  if (option) gBS->CalculateCrc32(option->data(), option->size(), &crc);
  return crc != 0 && crc == key.BootOptionCrc;
}

void AnnounceKeyOptionSupport() {
  constexpr char16_t kName[] = u"BootOptionSupport";
  constexpr uint32_t kKeyOptionsSupported = 0x1;
  uint32_t attributes = 0;
  const auto support = ReadVariableAs<uint32_t>(kName, EFI_GLOBAL_VARIABLE, &attributes);
  WriteVariable(kName, EFI_GLOBAL_VARIABLE, support ? attributes : kVariableRuntime,
                BytesOf(support.value_or(0) | kKeyOptionsSupported));
}

std::optional<KEY_DATA_RECORD> ReadKey(KEYCODE_INPUT_PROTOCOL& keyboard) {
  KEY_DATA_RECORD key{};
  if (EFI_ERROR(keyboard.ReadKey(&keyboard, &key)) || key.IsPartial()) return std::nullopt;
  return key;
}

bool IsKey(const KEY_DATA_RECORD& key, uint16_t scan_code, char16_t character, uint32_t shift_state = 0) {
  return MatchesHotKey(key, {scan_code, character, shift_state});
}

const BOOT_HOT_KEY* FindBootHotKey(const KEY_DATA_RECORD& key) {
  for (const BOOT_HOT_KEY& hot_key : gHotKeyOptions) {
    if (IsKey(key, hot_key.ScanCode, hot_key.UnicodeChar, hot_key.ShiftState)) return &hot_key;
  }
  return nullptr;
}

void RequestBootMenu() {
  static bool announced = false;
  if (!std::exchange(announced, true)) gPostManager.ShowPostMessage(GetText(STR_ENTERING_BOOT_MENU).c_str());
  gBootFlowValue = BOOT_FLOW_BOOT_MENU;
}

void LeaveLogoScreen() {
  gQuietBootActive = false;
  RestoreConsoleVideoMode();
  ClearGraphicsScreen();
  InvalidateBgrtStatus();
  CallHook(HOOK_CONSOLE_REINITIALIZED);
  RedrawPostScreen();
}

void ActOnKey(const KEY_DATA_RECORD& key) {
  if (IsKey(key, SCAN_DELETE, CHAR_NULL) || IsKey(key, SCAN_F2, CHAR_NULL) || IsKey(key, SCAN_NULL, u'.')) {
    gEnterSetupRequested = true;
  } else if (IsKey(key, SCAN_F8, CHAR_NULL)) {
    RequestBootMenu();
  } else if (const BOOT_HOT_KEY* hot_key = FindBootHotKey(key)) {
    gBootFlowValue = BOOT_FLOW_HOT_KEY_BOOT;
    gHotKeyBootOption = hot_key->BootOption;
  } else if (key.ScanCode == SCAN_NULL && key.UnicodeChar == CHAR_TAB && gQuietBootActive) {
    LeaveLogoScreen();
  }
}

}  // namespace

void LoadHotKeyOptions() {
  gHotKeyOptions.clear();
  AnnounceKeyOptionSupport();
  for (const OptionVariable& variable : MatchOptionVariables(u"Key"))
    AddBootOptionHotKey(variable.Name.c_str());
}

void AddBootOptionHotKey(const char16_t* variable_name) {
  const auto value = ReadVariable(variable_name, EFI_GLOBAL_VARIABLE);
  const auto option = value ? ReadKeyOption(*value) : std::nullopt;
  if (!option || !NamesItsOption(option->Header)) return;
  // The record keeps one key: that of a one-key option, else all of the option's keys ORed together.
  BOOT_HOT_KEY hot_key{.ShiftState = ShiftStateOf(option->Header.KeyData),
                       .BootOption = option->Header.BootOption,
                       .BootOptionCrc = option->Header.BootOptionCrc};
  for (const EFI_INPUT_KEY& key : option->Keys) {
    hot_key.ScanCode |= key.ScanCode;
    hot_key.UnicodeChar |= key.UnicodeChar;
  }
  // POST's timer reads the table.
  const TplGuard guard(std::max(CurrentTpl(), TPL_CALLBACK));
  gHotKeyOptions.push_back(hot_key);
}

void PollPostHotKeys(EFI_EVENT, void*) {
  auto* keyboard = gST->ConIn != nullptr ? OpenKeyCodeInput() : nullptr;
  while (keyboard != nullptr && !IsRequestPending()) {
    const auto key = ReadKey(*keyboard);
    if (!key) return;
    while (ReadKey(*keyboard)) continue;
    ActOnKey(*key);
  }
}

void FirePollPostKeysHook(EFI_EVENT event, void* context) {
  CallHookWithTwoArgs(HOOK_POLL_POST_KEYS, PollPostHotKeys, event, context);
}
