#include "post/flow/boot_attempts.h"

#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "platform/support/legacy_bios.h"
#include "platform/support/legacy_group.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_output.h"
#include "post/boot/launch.h"
#include "post/boot/option_list.h"
#include "post/flow/boot_flow.h"
#include "post/flow/boot_flow_table.h"
#include "post/flow/hot_keys.h"
#include "post/security/passwords.h"

namespace {

constexpr char16_t kBootNextName[] = u"BootNext";

// Options that fail at once would otherwise keep the processor flat out.
constexpr size_t kPauseBetweenRoundsMicroseconds = 100'000;

bool IsActiveOption(uint16_t number) {
  const BOOT_OPTION* option = FindBootOption(number);
  return option != nullptr && option->IsActive();
}

bool HasEnabledDevice(const BOOT_OPTION& legacy_option) {
  const auto group = ReadLegacyGroup(ReadVariableValue(kVariableLegacyDevOrder), legacy_option.GroupOffset);
  return group && !group->Entries.empty() && IsEnabledEntry(group->Entries.front());
}

bool IsBootable(uint16_t number) {
  return IsActiveOption(number) &&
         (!FindBootOption(number)->IsLegacy() || HasEnabledDevice(*FindBootOption(number)));
}

OptionOrder LeadingActiveOptions() {
  OptionOrder order = StoredBootOrder();
  order.erase(std::ranges::find_if_not(order, IsActiveOption), order.end());
  return order;
}

// One round through the options. Gives a status only when the short path has made its one attempt.
std::optional<EFI_STATUS> TryEachOption(std::span<const uint16_t> order) {
  bool attempted = false;
  for (; !order.empty(); order = order.subspan(1)) {
    if (!IsBootable(order.front())) continue;
    const EFI_STATUS status = BootOptionByNumber(order.front(), order);
    if (std::exchange(attempted, true)) continue;
    SignalProtocolEvent(FIRST_BOOT_ATTEMPT_ENDED_GUID);
    if (gBootFlowValue == BOOT_FLOW_SHORT_PATH) return status;
  }
  return std::nullopt;
}

// Leaves the key for the hot-key poll to read.
void ReportNoOptionAndWaitForKey() {
  if (gST->ConOut != nullptr) gST->ConOut->OutputString(gST->ConOut, GetText(STR_NO_OPTION_TO_BOOT).c_str());
  size_t index = 0;
  if (gST->ConIn != nullptr) gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
}

void GiveUp() {
  if (gSystemAccessLevel != ACCESS_LEVEL_USER) {
    gEnterSetupRequested = true;
    return;
  }
  if (EFI_LEGACY_BIOS_PROTOCOL* legacy_bios = LocateLegacyBios())
    legacy_bios->LegacyBoot(legacy_bios, nullptr, 0, nullptr);
  gBS->Stall(kPauseBetweenRoundsMicroseconds);
}

}  // namespace

std::optional<uint16_t> ReadBootNext() {
  const auto value = ReadVariable(kBootNextName, EFI_GLOBAL_VARIABLE);
  if (!value || value->size() != sizeof(uint16_t)) return std::nullopt;
  return ByteReader(*value).Read<uint16_t>();
}

std::optional<EFI_STATUS> AttemptBoot() {
  if (const auto next = ReadBootNext()) {
    DeleteVariable(kBootNextName, EFI_GLOBAL_VARIABLE);
    BootOptionByNumber(*next);
  }

  const OptionOrder order = LeadingActiveOptions();
  while (true) {
    if (const auto status = TryEachOption(order)) return status;
    if (DispatchBootFlowFallback() != EFI_NOT_STARTED) break;

    if (order.empty()) ReportNoOptionAndWaitForKey();
    FirePollPostKeysHook();
    if (gEnterSetupRequested) return std::nullopt;
    // A flow that is pending keeps the poll from reading further keys.
    gBootFlowValue = BOOT_FLOW_NORMAL;
    gBS->Stall(kPauseBetweenRoundsMicroseconds);
  }
  GiveUp();
  return std::nullopt;
}
