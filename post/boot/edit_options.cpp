// Deleting options in setup, and saving or discarding what the user did to them.
#include "engine/forms/conditions.h"
#include "engine/library/hii_strings.h"
#include "engine/variables/cache_save.h"
#include "generated/strings.h"
#include "platform/protocols/post_manager.h"
#include "platform/support/load_option.h"
#include "platform/support/protocols.h"
#include "post/boot/boot_list.h"
#include "post/boot/option_list.h"
#include "post/boot/option_variables.h"

namespace {

void RemoveFromCachedOrder(OptionKind kind, uint16_t number) {
  const OptionList& list = GetOptionList(kind);
  OptionOrder order = list.CachedOrder().value_or(OptionOrder());
  // A disabled option has a marker in its place.
  auto place = std::ranges::find(order, number);
  if (place == order.end()) place = std::ranges::find(order, list.DisabledMarker);
  if (place != order.end()) order.erase(place);
  if (gSkipHiddenOptions) MoveHiddenOptionsLast(kind, order);
  ReplaceCachedVariable(list.OrderIndex, BytesOfElements(order));
}

EFI_STATUS WriteCachedCount(VariableIndex index, size_t count) {
  return WriteQuestionValue(index, 0, BytesOf(static_cast<uint16_t>(count)));
}

EFI_STATUS DeleteOption(OptionKind kind, uint16_t number, EFI_STRING_ID success_message) {
  const auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>();
  OptionList& list = GetOptionList(kind);
  BOOT_OPTION* option = list.Find(number);
  if (post_manager == nullptr || option == nullptr) return EFI_NOT_FOUND;
  if (option->IsLegacy()) return EFI_UNSUPPORTED;

  {
    const LegacySelectionKeeper keeper;
    const size_t position = option - list.Options.data();
    list.Deleted.push_back({position, std::move(*option)});
    list.Options.erase(list.Options.begin() + position);
  }
  RemoveFromCachedOrder(kind, number);

  EFI_STATUS status = WriteCachedCount(list.CountIndex, list.Options.size());
  if (kind == OptionKind::Boot) status = WriteCachedCount(kVariableBootNowCount, CountBootListEntries());
  if (EFI_ERROR(status)) return status;

  uint8_t button = 0;
  post_manager->ShowPostMessageBox(GetText(STR_SUCCESS).c_str(), GetText(success_message).c_str(),
                                   MESSAGE_BOX_OK, &button);
  return EFI_SUCCESS;
}

bool IsDeleted(const OptionList& list, uint16_t number) {
  return std::ranges::any_of(
      list.Deleted, [number](const DeletedOption& deleted) { return deleted.Option.Number == number; });
}

EFI_STATUS WriteAttributes(const OptionVariable& variable, uint32_t attributes) {
  auto value = ReadVariable(variable.Name.c_str(), EFI_GLOBAL_VARIABLE);
  if (!value || value->size() < sizeof(attributes) || ByteReader(*value).Read<uint32_t>() == attributes)
    return EFI_SUCCESS;
  return PatchVariable(variable.Name.c_str(), EFI_GLOBAL_VARIABLE, BytesOf(attributes));
}

EFI_STATUS WriteOptionVariables(OptionList& list) {
  EFI_STATUS first_error = EFI_SUCCESS;
  for (const OptionVariable& variable : MatchOptionVariables(list.Prefix)) {
    EFI_STATUS status = EFI_SUCCESS;
    if (const BOOT_OPTION* option = list.Find(variable.Number)) {
      status = WriteAttributes(variable, option->Attributes);
    } else if (IsDeleted(list, variable.Number)) {
      status = DeleteVariable(variable.Name.c_str(), EFI_GLOBAL_VARIABLE);
    }
    if (!EFI_ERROR(first_error)) first_error = status;
  }
  // After a failure the next save tries the deletions again.
  if (!EFI_ERROR(first_error)) list.Deleted.clear();
  return first_error;
}

// Makes the options that the order names the active ones, and returns the numbers of the others.
OptionOrder ActivateNamedOptions(OptionList& list, const OptionOrder& order) {
  OptionOrder disabled;
  for (BOOT_OPTION& option : list.Options) {
    if (option.IsHidden()) continue;
    if (Contains(order, option.Number)) {
      option.Attributes |= LOAD_OPTION_ACTIVE;
    } else {
      option.Attributes &= ~LOAD_OPTION_ACTIVE;
      disabled.push_back(option.Number);
    }
  }
  return disabled;
}

EFI_STATUS WriteOrder(OptionKind kind) {
  OptionList& list = GetOptionList(kind);
  const auto cached = list.CachedOrder();
  // An order that never reached the cache must not pass for one in which every option was disabled.
  if (!cached && !list.Options.empty()) return WriteOptionVariables(list);

  OptionOrder order = cached.value_or(OptionOrder());
  // Loading the defaults may have put a deleted option's number back.
  std::erase_if(order, [&list](uint16_t number) { return IsDeleted(list, number); });
  order = FillMarkers(order, list.DisabledMarker, ActivateNamedOptions(list, order));

  const EFI_STATUS options_status = WriteOptionVariables(list);
  if (kind == OptionKind::Boot && order != list.StoredOrder())
    SignalProtocolEvent(LEGACY_DEV_ORDER_CHANGED_GROUP);
  const EFI_STATUS order_status = list.StoreOrder(order);
  return EFI_ERROR(options_status) ? options_status : order_status;
}

}  // namespace

EFI_STATUS DeleteBootOption(uint16_t number) {
  return DeleteOption(OptionKind::Boot, number, STR_BOOT_OPTION_DELETED);
}

EFI_STATUS DeleteDriverOption(uint16_t number) {
  return DeleteOption(OptionKind::Driver, number, STR_DRIVER_OPTION_DELETED);
}

void RestoreDeletedOptions() {
  const LegacySelectionKeeper keeper;
  for (const OptionKind kind : {OptionKind::Boot, OptionKind::Driver}) {
    OptionList& list = GetOptionList(kind);
    for (; !list.Deleted.empty(); list.Deleted.pop_back()) {
      DeletedOption& deleted = list.Deleted.back();
      list.Options.insert(list.Options.begin() + deleted.Position, std::move(deleted.Option));
    }
  }
}

EFI_STATUS WriteBootOrder() {
  return WriteOrder(OptionKind::Boot);
}

EFI_STATUS WriteDriverOrder() {
  return WriteOrder(OptionKind::Driver);
}

EFI_STATUS SaveSetupVariables() {
  return CheckNoSubmitConditions() ? EFI_ABORTED : WriteCachedVariables();
}
