// Reading and writing the groups of a LegacyDevOrder value.
#pragma once

#include <optional>

#include "platform/protocols/legacy_dev_order.h"
#include "platform/support/bytes.h"

struct LegacyGroup {
  uint32_t DeviceType = 0;
  std::vector<uint16_t> Entries;

  size_t Size() const { return sizeof(LEGACY_DEV_ORDER_GROUP) + Entries.size() * sizeof(uint16_t); }
  ByteVector Bytes() const;
};

// Nothing when the group's length is wrong or leads beyond the value.
std::optional<LegacyGroup> ReadLegacyGroup(ByteSpan value, size_t offset);

struct LegacyGroupList {
  std::vector<LegacyGroup> Groups;
  // Bytes that are no group follow the last one.
  bool Damaged = false;
};

LegacyGroupList ReadLegacyGroups(ByteSpan value);

constexpr uint16_t BbsIndexOf(uint16_t entry) {
  return entry & ~kLegacyEntryDisabled;
}

constexpr bool IsEnabledEntry(uint16_t entry) {
  return (entry & kLegacyEntryDisabled) == 0;
}
