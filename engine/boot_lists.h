// What the engine needs of the boot manager's option lists, to show BootOrder, DriverOrder and
// LegacyDevOrder as questions and to save them. POST implements all of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/support/bytes.h"
#include "platform/uefi/status.h"

// One device of a legacy (BBS) option's group.
struct LEGACY_GROUP_MEMBER {
  uint16_t BbsIndex = 0;
  std::u16string Name;
};

// One Boot#### or Driver#### load option.
struct BOOT_OPTION {
  uint16_t Number = 0;
  uint32_t Attributes = 0;
  std::u16string Description;
  // All paths of the option's list. The first is known to be well formed.
  ByteVector DevicePath;
  ByteVector OptionalData;
  // Of a legacy option: where its group begins in LegacyDevOrder, and the group's devices.
  size_t GroupOffset = 0;
  std::vector<LEGACY_GROUP_MEMBER> GroupMembers;

  bool IsActive() const;
  bool IsHidden() const;
  bool IsLegacy() const;
};

// In the order in which the platform enumerates the variables.
extern std::vector<BOOT_OPTION> gBootOptions;
extern std::vector<BOOT_OPTION> gDriverOptions;

// The highest numbers that no option has. They stand for "disabled" in the cached orders and never reach
// storage. The first also marks a disabled device in the cached LegacyDevOrder.
extern uint16_t gNextFreeBootOptionNumber;
extern uint16_t gNextFreeDriverOptionNumber;

// A board's switch: hidden options are left out of the lists and kept at the end of the orders.
extern bool gSkipHiddenOptions;

// The legacy option whose device priorities the setup shows, or null. POST keeps it pointing at the same
// option whenever the list changes.
extern BOOT_OPTION* gCurrentLegacyGroupOption;

// Null when no option has the number. Valid until an option is deleted or the options are loaded again.
BOOT_OPTION* FindBootOption(uint16_t number);
BOOT_OPTION* FindDriverOption(uint16_t number);

// The description; for a legacy option, the name of its group's first device.
std::u16string GetBootOptionName(const BOOT_OPTION& option);

// These store the cached orders: markers become the disabled options or devices again, the options' active
// bits follow, deleted options go. Each writes as much as it can and returns the first error.
EFI_STATUS WriteBootOrder();
EFI_STATUS WriteDriverOrder();
EFI_STATUS WriteLegacyDevOrder();

// For a discard: brings back the options deleted since the last save. Call it before reloading the cache.
void RestoreDeletedOptions();

// Puts the groups of a LegacyDevOrder value into the order of the stored BootOrder. The value is left alone
// when that cannot be done.
EFI_STATUS SortLegacyDevOrderByBootOrder(MutableByteSpan value);

// The whole cached LegacyDevOrder as it is once `new_entry` has been chosen for the slot of the current group
// that lies at `offset`. Empty when no such slot exists.
ByteVector SetLegacyGroupPriorityEntry(uint16_t new_entry, size_t offset);

// The entry with which the slot at `offset` trades places when it is moved up or down.
uint16_t GetAdjacentLegacyGroupEntry(size_t offset, bool up);

// Makes the n-th legacy option gCurrentLegacyGroupOption. A larger n changes nothing.
void SelectLegacyGroupOption(size_t n);
