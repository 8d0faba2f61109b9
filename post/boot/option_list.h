// Boot options and driver options are kept alike. An OptionList names everything in which the two differ.
#pragma once

#include <optional>

#include "engine/variables/variable_cache.h"
#include "post/boot/boot_options.h"

using OptionOrder = std::vector<uint16_t>;

struct DeletedOption {
  size_t Position;
  BOOT_OPTION Option;
};

struct OptionList {
  std::vector<BOOT_OPTION>& Options;
  uint16_t& DisabledMarker;
  const char16_t* Prefix;
  const char16_t* OrderName;
  VariableIndex OrderIndex;
  // The variable by which the forms know how many options there are.
  const char16_t* CountName;
  EFI_GUID CountGuid;
  VariableIndex CountIndex;
  // Deleted in setup and not yet saved, oldest first.
  std::vector<DeletedOption> Deleted = {};

  BOOT_OPTION* Find(uint16_t number) const;

  OptionOrder StoredOrder() const;
  EFI_STATUS StoreOrder(const OptionOrder& order) const;

  // As the user has edited it, with markers for the disabled options.
  std::optional<OptionOrder> CachedOrder() const;
};

OptionList& GetOptionList(OptionKind kind);

inline OptionOrder StoredBootOrder() {
  return GetOptionList(OptionKind::Boot).StoredOrder();
}

inline bool Contains(std::span<const uint16_t> numbers, uint16_t number) {
  return std::ranges::find(numbers, number) != numbers.end();
}

// Keeps gCurrentLegacyGroupOption on the same option across a change to gBootOptions.
class LegacySelectionKeeper {
 public:
  LegacySelectionKeeper();
  LegacySelectionKeeper(const LegacySelectionKeeper&) = delete;
  LegacySelectionKeeper& operator=(const LegacySelectionKeeper&) = delete;
  ~LegacySelectionKeeper();

 private:
  std::optional<uint16_t> number_;
};

// Brings the wanted numbers to the front, in their order, by exchanging each with the first unwanted one.
template <typename Predicate>
void ExchangeToFront(std::span<uint16_t> numbers, Predicate wanted) {
  size_t placed = 0;
  for (uint16_t& number : numbers) {
    if (wanted(number)) std::swap(number, numbers[placed++]);
  }
}

// Puts the `fillers` in place of the markers, in order. Markers left over are dropped.
OptionOrder FillMarkers(const OptionOrder& order, uint16_t marker, std::span<const uint16_t> fillers);
