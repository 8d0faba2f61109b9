#include "post/boot/option_list.h"

#include "generated/board_variables.h"
#include "platform/support/load_option.h"
#include "platform/support/variables.h"
#include "post/boot/path_kinds.h"
#include "post/legacy/legacy_groups.h"

std::vector<BOOT_OPTION> gBootOptions;
std::vector<BOOT_OPTION> gDriverOptions;
uint16_t gNextFreeBootOptionNumber = UINT16_MAX;
uint16_t gNextFreeDriverOptionNumber = UINT16_MAX;
bool gSkipHiddenOptions = false;
BOOT_OPTION* gCurrentLegacyGroupOption = nullptr;

namespace {

OptionList gBootList{
    .Options = gBootOptions,
    .DisabledMarker = gNextFreeBootOptionNumber,
    .Prefix = u"Boot",
    .OrderName = u"BootOrder",
    .OrderIndex = kVariableBootOrder,
    .CountName = BOOT_OPTION_COUNT_VARIABLE::kName,
    .CountGuid = BOOT_OPTION_COUNT_VARIABLE::kGuid,
    .CountIndex = kVariableBootOptionCount,
};

OptionList gDriverList{
    .Options = gDriverOptions,
    .DisabledMarker = gNextFreeDriverOptionNumber,
    .Prefix = u"Driver",
    .OrderName = u"DriverOrder",
    .OrderIndex = kVariableDriverOrder,
    .CountName = DRIVER_OPTION_COUNT_VARIABLE::kName,
    .CountGuid = DRIVER_OPTION_COUNT_VARIABLE::kGuid,
    .CountIndex = kVariableDriverOptionCount,
};

}  // namespace

bool BOOT_OPTION::IsActive() const {
  return (Attributes & LOAD_OPTION_ACTIVE) != 0;
}

bool BOOT_OPTION::IsHidden() const {
  return (Attributes & LOAD_OPTION_HIDDEN) != 0;
}

bool BOOT_OPTION::IsLegacy() const {
  return IsLegacyPath(DevicePath);
}

BOOT_OPTION* OptionList::Find(uint16_t number) const {
  const auto found = std::ranges::find(Options, number, &BOOT_OPTION::Number);
  return found != Options.end() ? &*found : nullptr;
}

OptionOrder OptionList::StoredOrder() const {
  return ReadVariableArray<uint16_t>(OrderName, EFI_GLOBAL_VARIABLE);
}

EFI_STATUS OptionList::StoreOrder(const OptionOrder& order) const {
  const EFI_STATUS status =
      WriteVariable(OrderName, EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, BytesOfElements(order));
  // Writing an empty order deletes the variable, which may never have been there.
  return order.empty() && status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

std::optional<OptionOrder> OptionList::CachedOrder() const {
  const ByteVector value = GetCachedVariableCopy(OrderIndex);
  if (value.empty()) return std::nullopt;
  OptionOrder order;
  for (ByteReader reader(value); reader.Remaining() >= sizeof(uint16_t);)
    order.push_back(reader.Read<uint16_t>());
  return order;
}

OptionList& GetOptionList(OptionKind kind) {
  return kind == OptionKind::Boot ? gBootList : gDriverList;
}

BOOT_OPTION* FindBootOption(uint16_t number) {
  return gBootList.Find(number);
}

BOOT_OPTION* FindDriverOption(uint16_t number) {
  return gDriverList.Find(number);
}

std::u16string GetBootOptionName(const BOOT_OPTION& option) {
  return option.IsLegacy() ? GetLegacyGroupName(option).value_or(u"") : option.Description;
}

LegacySelectionKeeper::LegacySelectionKeeper() {
  if (gCurrentLegacyGroupOption != nullptr) number_ = gCurrentLegacyGroupOption->Number;
}

LegacySelectionKeeper::~LegacySelectionKeeper() {
  gCurrentLegacyGroupOption = number_ ? FindBootOption(*number_) : nullptr;
}

OptionOrder FillMarkers(const OptionOrder& order, uint16_t marker, std::span<const uint16_t> fillers) {
  OptionOrder filled;
  auto filler = fillers.begin();
  for (const uint16_t number : order) {
    if (number != marker) {
      filled.push_back(number);
    } else if (filler != fillers.end()) {
      filled.push_back(*filler++);
    }
  }
  return filled;
}
