#include "post/hooks/csm_state.h"

#include "engine/browser/setup_services.h"
#include "engine/data/defaults_records.h"
#include "engine/variables/cache_save.h"
#include "generated/board_variables.h"
#include "platform/support/event.h"
#include "platform/support/variables.h"

namespace {

Event gSaveWatch;
bool gCsmWasDisabled = false;
// A driver found hardware that works only with the module.
bool gCsmForced = false;

bool IsSecureBootChosen() {
  using Variable = SECURE_BOOT_SETUP_VARIABLE;
  Variable settings{};
  CopyBytes(MutableBytesOf(settings), FindCachedVariable(Variable::kName, Variable::kGuid));
  return settings.OsType == OsTypeOption::Uefi;
}

void SettleCsmState(SETUP_VARIABLE& setup) {
  if (setup.CsmLaunch != AutoSwitchOption::Auto) {
    setup.CsmState =
        setup.CsmLaunch == AutoSwitchOption::Enabled ? CsmStateOption::Enabled : CsmStateOption::Disabled;
    return;
  }
  setup.CsmState = IsSecureBootChosen() && !gCsmForced ? CsmStateOption::Disabled : CsmStateOption::Enabled;
  setup.BootFilter = BootFilterOption::UefiAndLegacy;
  setup.NetworkRom = setup.StorageRom = setup.OtherRom = RomPolicyOption::Legacy;
  setup.VideoRom = VideoRomOption::Legacy;
}

// Runs before anything is written, so what it changes in the cache is saved.
void ApplyCsmDefaultsOnSave(EFI_EVENT, void*) {
  gSaveWatch.Close();
  const MutableByteSpan cached = FindCachedVariable(SETUP_VARIABLE::kName, SETUP_VARIABLE::kGuid);
  if (cached.size() < sizeof(SETUP_VARIABLE)) return;
  auto setup = ByteReader(cached).Read<SETUP_VARIABLE>();
  SettleCsmState(setup);
  CopyBytes(cached, BytesOf(setup));

  // The default orders were taken without the legacy devices.
  if (gCsmWasDisabled && setup.CsmState == CsmStateOption::Enabled) {
    DeleteVariable(kDefaultBootOrderName, kDefaultBootOrderGuid);
    DeleteVariable(kDefaultLegacyDevOrderName, kDefaultLegacyDevOrderGuid);
  }
}

}  // namespace

void InitCsmStateHook() {
  DeleteVariable(u"VgaNotFoundFlag", SETUP_VARIABLE::kGuid);
  const auto setup = ReadRecordVariable<SETUP_VARIABLE>();
  gCsmWasDisabled = setup && setup->CsmState == CsmStateOption::Disabled;
  gCsmForced = ReadVariable(u"ForceCsmEnable", SETUP_VARIABLE::kGuid).has_value();
  CreateProtocolNotifyEvent(gSaveWatch, SAVE_CHANGES_GROUP, ApplyCsmDefaultsOnSave);
}
