// The keys that POST answers: setup, the boot menu, Tab on the logo, and the Key#### boot hot keys.
#pragma once

#include <vector>

#include "platform/uefi/base.h"

struct BOOT_HOT_KEY {
  uint16_t ScanCode;
  char16_t UnicodeChar;
  uint32_t ShiftState;
  uint16_t BootOption;
  uint32_t BootOptionCrc;
};

extern std::vector<BOOT_HOT_KEY> gHotKeyOptions;

// Rebuilds gHotKeyOptions from the Key#### variables and tells the operating system that they are supported.
void LoadHotKeyOptions();
void AddBootOptionHotKey(const char16_t* variable_name);

// The default of HOOK_POLL_POST_KEYS. Acts on the first waiting key and drops the rest.
void PollPostHotKeys(EFI_EVENT event, void* context);

// Also serves as a timer's notify function.
void FirePollPostKeysHook(EFI_EVENT event = nullptr, void* context = nullptr);
