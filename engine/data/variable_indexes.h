// The places in the variable table that have a fixed role. The setup data must put these variables there.
#pragma once

#include <span>

#include "platform/uefi/base.h"

using VariableIndex = uint32_t;

inline constexpr VariableIndex kVariableSetup = 0;
// A language code; questions see it as a 16-bit index into gLanguages.
inline constexpr VariableIndex kVariableLanguage = 1;
inline constexpr VariableIndex kVariableTimeout = 2;
inline constexpr VariableIndex kVariableUserDefaults = 3;
// The rows of SPECIAL_KIND_DRIVER_TABLE.
inline constexpr VariableIndex kVariableDriverTable = 4;
inline constexpr VariableIndex kVariableEngineData = 5;
inline constexpr VariableIndex kVariableDriveSecurity = 6;
inline constexpr VariableIndex kVariableBootOrder = 7;
inline constexpr VariableIndex kVariableLegacyDevOrder = 8;
inline constexpr VariableIndex kVariableDeleteBootOption = 9;
inline constexpr VariableIndex kVariableAddBootOption = 10;
inline constexpr VariableIndex kVariableBootOptionCount = 11;
inline constexpr VariableIndex kVariableBootNowCount = 12;
inline constexpr VariableIndex kVariableLanguageCodes = 13;
// The devices of the legacy group that is shown.
inline constexpr VariableIndex kVariableGroupDeviceCount = 15;
inline constexpr VariableIndex kVariableDynamicPageCount = 18;
inline constexpr VariableIndex kVariableDriverOptionCount = 22;
inline constexpr VariableIndex kVariableDriverOrder = 23;
inline constexpr VariableIndex kVariableAddDriverOption = 24;
inline constexpr VariableIndex kVariableDeleteDriverOption = 25;

// All indexes below this have a role or are reserved for one.
inline constexpr VariableIndex kFixedVariableCount = 55;

// kVariableEngineData: the user's and the administrator's password, then the logo mode.
inline constexpr size_t kEngineDataPasswordsSize = 80;
inline constexpr size_t kEngineDataSize = 81;

// 64 bits: how many of other drivers' formsets are in the tables.
inline constexpr char16_t kDynamicPageCountName[] = u"DynamicPageCount";
inline constexpr EFI_GUID kDynamicPageCountGuid = "B63BF800-F267-4F55-9217-E97FB3B69846"_guid;

// Both ends included.
struct VariableRange {
  VariableIndex First;
  VariableIndex Last = First;
};

constexpr bool IsInRanges(VariableIndex index, std::span<const VariableRange> ranges) {
  for (const VariableRange& range : ranges) {
    if (index >= range.First && index <= range.Last) return true;
  }
  return false;
}
