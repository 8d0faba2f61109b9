// Reading the options from their variables, and bringing the stored orders in line with them.
#include "engine/data/variable_indexes.h"
#include "engine/variables/variable_cache.h"
#include "platform/support/disks.h"
#include "platform/support/load_option.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "post/boot/boot_list.h"
#include "post/boot/device_names.h"
#include "post/boot/option_list.h"
#include "post/boot/option_variables.h"
#include "post/flow/boot_flow.h"
#include "post/flow/hot_keys.h"
#include "post/legacy/legacy_rebuild.h"

namespace {

void Clear(OptionList& list) {
  list.Options.clear();
  list.Deleted.clear();
  list.DisabledMarker = UINT16_MAX;
}

void LoadOptionVariable(OptionList& list, const OptionVariable& variable) {
  const auto value = ReadVariable(variable.Name.c_str(), EFI_GLOBAL_VARIABLE);
  auto stored = value ? ParseLoadOption(*value) : std::nullopt;
  if (!stored) return;

  BOOT_OPTION option{.Number = variable.Number,
                     .Attributes = stored->Attributes,
                     .Description = std::move(stored->Description),
                     .DevicePath = std::move(stored->FilePathList),
                     .OptionalData = std::move(stored->OptionalData),
                     .GroupOffset = 0,
                     .GroupMembers = {}};
  BOOT_OPTION* twin = list.Find(variable.Number);
  if (twin == nullptr) {
    list.Options.push_back(std::move(option));
  } else if (variable.Name == FormatText(u"%s%04X", list.Prefix, variable.Number)) {
    // Of two spellings, the standard one is the option that operating systems see.
    *twin = std::move(option);
  }
}

void LoadAllOptions() {
  const std::vector<VariableName> variables = ListVariables();
  for (const OptionKind kind : {OptionKind::Boot, OptionKind::Driver}) {
    OptionList& list = GetOptionList(kind);
    for (const OptionVariable& variable : MatchOptionVariables(list.Prefix, variables))
      LoadOptionVariable(list, variable);
  }
  for (const OptionVariable& key : MatchOptionVariables(u"Key", variables))
    AddBootOptionHotKey(key.Name.c_str());
}

void LoadFirstBootOption() {
  const ByteVector order = ReadVariableValue(kVariableBootOrder);
  ByteReader reader(order);
  const auto first = reader.Read<uint16_t>();
  if (reader.Ok())
    LoadOptionVariable(GetOptionList(OptionKind::Boot), {BootOptionVariableName(first), first});
}

void AppendSizeSuffixes() {
  for (BOOT_OPTION& option : gBootOptions) {
    if (const auto suffix = GetDeviceSizeSuffix(DevicePath(option.DevicePath))) {
      option.Description = WithoutTrailingBlanks(option.Description) + *suffix;
    }
  }
}

void ChooseDisabledMarker(OptionList& list) {
  while (list.DisabledMarker != 0 && list.Find(list.DisabledMarker) != nullptr) --list.DisabledMarker;
}

// Active options keep their stored order, new ones follow, and the inactive ones come last.
void StoreCompleteOrder(OptionKind kind) {
  const OptionList& list = GetOptionList(kind);
  OptionOrder order;
  const auto place = [&order](const BOOT_OPTION* option, bool active) {
    if (option != nullptr && option->IsActive() == active && !Contains(order, option->Number))
      order.push_back(option->Number);
  };
  for (const uint16_t number : list.StoredOrder()) place(list.Find(number), true);
  for (const BOOT_OPTION& option : list.Options) place(&option, true);
  for (const BOOT_OPTION& option : list.Options) place(&option, false);
  if (gSkipHiddenOptions) MoveHiddenOptionsLast(kind, order);
  list.StoreOrder(order);
}

void PublishOptionCount(OptionKind kind) {
  const OptionList& list = GetOptionList(kind);
  WriteVariable(list.CountName, list.CountGuid, kVariableBootTime,
                BytesOf(static_cast<uint16_t>(list.Options.size())));
}

}  // namespace

EFI_STATUS LoadBootOptions() {
  const LegacySelectionKeeper keeper;
  Clear(GetOptionList(OptionKind::Boot));
  Clear(GetOptionList(OptionKind::Driver));
  if (LocateUnicodeCollation() == nullptr) return EFI_NOT_FOUND;
  gHotKeyOptions.clear();

  const bool short_path = ReadStoredBootFlow() == BOOT_FLOW_SHORT_PATH;
  if (short_path) {
    LoadFirstBootOption();
  } else {
    LoadAllOptions();
  }
  AppendSizeSuffixes();
  ChooseDisabledMarker(GetOptionList(OptionKind::Boot));
  ChooseDisabledMarker(GetOptionList(OptionKind::Driver));

  if (!short_path) {
    RebuildBootOrder();
    RebuildDriverOrder();
  }
  return EFI_SUCCESS;
}

void ReloadBootOptionsIfChanged() {
  const auto stored = ReadVariable(u"BootOrder", EFI_GLOBAL_VARIABLE);
  if (stored && SameBytes(*stored, GetCachedVariableCopy(kVariableBootOrder))) return;
  LoadBootOptions();
}

void RebuildBootOrder() {
  StoreCompleteOrder(OptionKind::Boot);
  RebuildLegacyBootOptions();
  RefreshVariableCacheEntry(kVariableBootOrder);
  RefreshVariableCacheEntry(kVariableLegacyDevOrder);
  PublishOptionCount(OptionKind::Boot);
  PublishBootListCount();
}

void RebuildDriverOrder() {
  StoreCompleteOrder(OptionKind::Driver);
  PublishOptionCount(OptionKind::Driver);
  RefreshVariableCacheEntry(kVariableDriverOrder);
}

void MoveHiddenOptionsLast(OptionKind kind, std::span<uint16_t> order) {
  ExchangeToFront(order, [&list = GetOptionList(kind)](uint16_t number) {
    const BOOT_OPTION* option = list.Find(number);
    return option == nullptr || !option->IsHidden();
  });
}
