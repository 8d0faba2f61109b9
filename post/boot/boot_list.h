// The numbered list that the boot menus show: one entry for each UEFI option and for each device of a legacy
// option's group.
#pragma once

#include <optional>

#include "engine/boot_lists.h"

// How entries are numbered. A menu must name, test and launch an entry by one and the same order.
enum class BootListOrder { Enumeration, BootOrder };

enum class DisabledBy {
  // The option's active bit, as last saved.
  ActiveBit,
  // The cached orders, as the user has edited them.
  CachedOrder,
};

struct BootListEntry {
  const BOOT_OPTION* Option = nullptr;
  // The position in a legacy option's group.
  size_t Member = 0;
};

uint16_t CountBootListEntries();

// Writes that count to "BootNowCount", for the forms.
void PublishBootListCount();

// What that variable says; nothing when it cannot be read.
std::optional<uint16_t> ReadPublishedBootListCount();

std::optional<BootListEntry> FindBootListEntry(size_t entry, BootListOrder order);

// The text belongs to the option. Null beyond the list, and for a hidden option while those are skipped.
const char16_t* GetBootListEntryName(size_t entry, BootListOrder order);

// False beyond the list.
bool IsBootListEntryDisabled(size_t entry, BootListOrder order, DisabledBy test = DisabledBy::ActiveBit);

bool IsBootOptionDisabled(const BOOT_OPTION& option, DisabledBy test);
bool IsLegacyGroupMemberDisabled(const BOOT_OPTION& option, size_t member, DisabledBy test);
