#include "post/hooks/tpm_status.h"

#include <array>

#include "engine/browser/setup_services.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "platform/hardware/hardware.h"
#include "platform/protocols/tpm_setup_info.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"

namespace {

using BankBytes = std::array<uint8_t, kPcrBankCount>;

// A chip that is not there leaves the bus floating.
bool IsDiscreteTpmMissing(const SETUP_VARIABLE& setup) {
  constexpr uint64_t kAccessRegister = 0xFED40000;
  return setup.TpmDevice != TpmDeviceOption::Firmware && hardware::ReadMemory8(kAccessRegister) == UINT8_MAX;
}

// A byte for each bank, holding its own bit.
BankBytes SplitBanks(uint32_t banks) {
  BankBytes bytes;
  for (size_t bank = 0; bank < bytes.size(); ++bank) bytes[bank] = static_cast<uint8_t>(banks & 1 << bank);
  return bytes;
}

template <typename Value>
void Publish(size_t offset, const Value& value) {
  WriteQuestionValue(kVariableSetup, offset, BytesOf(value));
}

}  // namespace

void PublishTpmStatus() {
  const ByteSpan cached = FindCachedVariable(SETUP_VARIABLE::kName, SETUP_VARIABLE::kGuid);
  const auto* info = LocateProtocol<TPM_SETUP_INFO_PROTOCOL>();
  if (cached.size() < sizeof(SETUP_VARIABLE) || info == nullptr) return;
  const uint8_t missing = IsDiscreteTpmMissing(ByteReader(cached).Read<SETUP_VARIABLE>());

  Publish(offsetof(SETUP_VARIABLE, TpmDeviceType), info->DeviceType);
  Publish(offsetof(SETUP_VARIABLE, TpmDriverSupport), info->Support);
  Publish(offsetof(SETUP_VARIABLE, TpmEnable), info->Enable);
  Publish(offsetof(SETUP_VARIABLE, TpmHardwarePresent), info->HardwarePresent);
  Publish(offsetof(SETUP_VARIABLE, TpmPendingOperation), info->PendingOperation);
  Publish(offsetof(SETUP_VARIABLE, TpmEnabledState), info->EnabledState);
  Publish(offsetof(SETUP_VARIABLE, TpmActiveState), info->ActiveState);
  Publish(offsetof(SETUP_VARIABLE, TpmOwnedState), info->OwnedState);
  Publish(offsetof(SETUP_VARIABLE, TpmError), info->Error);
  Publish(offsetof(SETUP_VARIABLE, TpmSupportedVersion), info->SupportedVersion);
  Publish(offsetof(SETUP_VARIABLE, TpmAbsent), missing);
  Publish(offsetof(SETUP_VARIABLE, SupportedPcrBanks),
          SplitBanks(ReadRecordVariable<PCR_BITMAP>().value_or(PCR_BITMAP{}).SupportedBanks));
  Publish(offsetof(SETUP_VARIABLE, TpmInterfaceType), info->InterfaceType);

  // The last bank's question is a plain check box.
  BankBytes active = SplitBanks(info->ActivePcrBanks);
  active.back() = active.back() != 0;
  Publish(offsetof(SETUP_VARIABLE, ActivePcrBanks), active);
}
