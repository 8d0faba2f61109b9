#include "engine/variables/cached_orders.h"

#include "engine/boot_lists.h"
#include "engine/variables/variable_cache.h"
#include "platform/support/legacy_group.h"

namespace {

using Order = std::vector<uint16_t>;

struct OptionSet {
  const std::vector<BOOT_OPTION>& Options;
  BOOT_OPTION* (*Find)(uint16_t number);
  uint16_t Marker;

  bool IsSkipped(uint16_t number) const {
    const BOOT_OPTION* option = Find(number);
    return gSkipHiddenOptions && option != nullptr && option->IsHidden();
  }
};

OptionSet OptionsOf(VariableIndex index) {
  if (index == kVariableBootOrder) return {gBootOptions, FindBootOption, gNextFreeBootOptionNumber};
  return {gDriverOptions, FindDriverOption, gNextFreeDriverOptionNumber};
}

bool IsDisabled(const BOOT_OPTION* option) {
  return option != nullptr && !option->IsActive() && !option->IsHidden();
}

Order OrderFromBytes(ByteSpan bytes) {
  Order order;
  for (ByteReader reader(bytes); reader.Remaining() >= sizeof(uint16_t);)
    order.push_back(reader.Read<uint16_t>());
  return order;
}

bool Contains(const Order& order, uint16_t number) {
  return std::ranges::find(order, number) != order.end();
}

void MarkDisabledDevices(MutableByteSpan value) {
  size_t offset = 0;
  for (LegacyGroup& group : ReadLegacyGroups(value).Groups) {
    for (uint16_t& entry : group.Entries) {
      if (!IsEnabledEntry(entry)) entry = gNextFreeBootOptionNumber;
    }
    offset += CopyBytes(SliceBytes(value, offset), group.Bytes());
  }
}

// The later options move up, and the marker goes in front of the hidden ones at the end.
void DisablePlace(Order& order, Order::iterator place, const OptionSet& set) {
  order.erase(place);
  auto end = order.end();
  while (end != order.begin() && set.IsSkipped(*(end - 1))) --end;
  order.insert(end, set.Marker);
}

// Whichever disabled place was chosen, the option comes last among the enabled ones.
void EnableOption(Order& order, uint16_t number, uint16_t marker) {
  const auto current = std::ranges::find(order, number);
  if (current == order.end()) {
    *std::ranges::find(order, marker) = number;
  } else {
    std::rotate(current, current + 1, std::find(current, order.end(), marker));
  }
}

}  // namespace

bool IsOrderVariable(VariableIndex index) {
  return index == kVariableBootOrder || index == kVariableDriverOrder || index == kVariableLegacyDevOrder;
}

void MarkDisabledEntries(VariableIndex index, MutableByteSpan value) {
  if (!IsOrderVariable(index)) return;
  if (index == kVariableLegacyDevOrder) return MarkDisabledDevices(value);
  const OptionSet set = OptionsOf(index);
  Order order = OrderFromBytes(value);
  std::ranges::replace_if(
      order, [&set](uint16_t number) { return IsDisabled(set.Find(number)); }, set.Marker);
  CopyBytes(value, BytesOfElements(order));
}

std::optional<ByteVector> ConvertOrderValue(VariableIndex index, size_t offset, uint16_t number) {
  const OptionSet set = OptionsOf(index);
  Order order = OrderFromBytes(gVariableCache[index]);
  order.resize(set.Options.size(), set.Marker);
  const size_t position = offset / sizeof(uint16_t);
  if (position >= order.size()) return std::nullopt;

  const uint16_t previous = order[position];
  if (number == set.Marker && previous != set.Marker) {
    DisablePlace(order, order.begin() + position, set);
  } else if (number != set.Marker && previous == set.Marker) {
    EnableOption(order, number, set.Marker);
  } else {
    std::ranges::replace(order, number, previous);
    order[position] = number;
  }
  return ToVector(BytesOfElements(order));
}

ByteVector FitDefaultOrder(VariableIndex index, ByteSpan default_order) {
  if (index == kVariableLegacyDevOrder) {
    ByteVector groups = ToVector(default_order);
    SortLegacyDevOrderByBootOrder(groups);
    MarkDisabledDevices(groups);
    return groups;
  }
  const OptionSet set = OptionsOf(index);
  Order order;
  for (const uint16_t number : OrderFromBytes(default_order)) {
    if (set.Find(number) != nullptr && !Contains(order, number)) order.push_back(number);
  }
  for (const BOOT_OPTION& option : set.Options) {
    if (!IsDisabled(&option) && !Contains(order, option.Number)) order.push_back(option.Number);
  }
  order.resize(set.Options.size(), set.Marker);

  Order skipped;
  std::ranges::copy_if(order, std::back_inserter(skipped),
                       [&set](uint16_t number) { return set.IsSkipped(number); });
  std::erase_if(order, [&set](uint16_t number) { return set.IsSkipped(number); });
  order.insert(order.end(), skipped.begin(), skipped.end());
  return ToVector(BytesOfElements(order));
}

EFI_STATUS WriteOrderVariable(VariableIndex index) {
  if (index == kVariableBootOrder) return WriteBootOrder();
  return index == kVariableDriverOrder ? WriteDriverOrder() : WriteLegacyDevOrder();
}
