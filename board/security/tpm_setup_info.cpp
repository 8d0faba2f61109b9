#include "board/security/tpm_setup_info.h"

#include "platform/protocols/tpm_setup_info.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"

namespace board {
namespace {

constexpr uint32_t kSha1Bank = 1 << 0;
constexpr uint32_t kSha256Bank = 1 << 1;
constexpr uint8_t kTpm20 = 2;

TPM_SETUP_INFO_PROTOCOL gTpmSetupInfo;

}  // namespace

void InstallTpmSetupInfo() {
  gTpmSetupInfo.Support = gTpmSetupInfo.Enable = gTpmSetupInfo.HardwarePresent = 1;
  gTpmSetupInfo.EnabledState = gTpmSetupInfo.ActiveState = 1;
  gTpmSetupInfo.DeviceType = gTpmSetupInfo.SupportedVersion = kTpm20;
  gTpmSetupInfo.ActivePcrBanks = kSha256Bank;
  WriteVariable(PCR_BITMAP::kName, PCR_BITMAP::kGuid, kVariableBootTime,
                BytesOf(PCR_BITMAP{kSha1Bank | kSha256Bank, {}}));
  InstallProtocolOnNewHandle(gTpmSetupInfo);
}

}  // namespace board
