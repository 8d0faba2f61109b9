#include "update/internet_update.h"

#include "engine/forms/notices.h"
#include "engine/variables/defaults.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/message_box.h"
#include "platform/protocols/boot_flow.h"
#include "platform/support/variables.h"
#include "update/internet/connection_page.h"
#include "update/internet/release_offer.h"

namespace {

// A board variable as stored, with its attributes. Where it is absent, cannot be read or is shorter than
// the record, the missing bytes are setup's standard defaults, so that writing it creates it whole.
template <PlainData Record>
class StoredRecord {
 public:
  StoredRecord() {
    const ByteSpan defaults = gStdDefaultsCache[Record::kIndex];
    bytes_ = FitBytes(defaults, std::max(defaults.size(), sizeof(Record)));
    Buffer stored;
    uint32_t attributes = 0;
    if (EFI_ERROR(ReadVariableIntoBuffer(Record::kName, Record::kGuid, &attributes, stored))) return;
    attributes_ = attributes;
    whole_ = stored.size() >= sizeof(Record);
    // Bytes behind the record that a longer variable holds are kept as they are.
    if (stored.size() > bytes_.size()) bytes_.resize(stored.size());
    CopyBytes(bytes_, stored);
  }

  bool IsWhole() const { return whole_; }
  Record Get() const { return ByteReader(bytes_).Read<Record>(); }
  void Set(const Record& record) { CopyBytes(bytes_, BytesOf(record)); }
  EFI_STATUS Write() const { return WriteVariable(Record::kName, Record::kGuid, attributes_, bytes_); }

 private:
  ByteVector bytes_;
  uint32_t attributes_ = Record::kAttributes;
  bool whole_ = false;
};

// With legacy support, the adapter has a UEFI driver only if the policy for network ROMs says so.
bool IsNetworkStackOn(const StoredRecord<NETWORK_STACK_VARIABLE>& network,
                      const StoredRecord<SETUP_VARIABLE>& setup) {
  if (!network.IsWhole() || !setup.IsWhole()) return false;
  const SETUP_VARIABLE settings = setup.Get();
  const bool has_driver =
      settings.NetworkRom == RomPolicyOption::Uefi || settings.CsmState != CsmStateOption::Enabled;
  return network.Get().Enabled == SwitchOption::Enabled && has_driver;
}

}  // namespace

bool EnableNetworkStack() {
  StoredRecord<NETWORK_STACK_VARIABLE> network;
  StoredRecord<SETUP_VARIABLE> setup;
  if (IsNetworkStackOn(network, setup)) return true;
  if (ShowMessageBoxByIds(STR_UPDATE_METHOD_TITLE, STR_ENABLE_NETWORK_QUESTION, MESSAGE_BOX_YES_NO) !=
      kButtonOkOrYes)
    return false;

  NETWORK_STACK_VARIABLE switched = network.Get();
  switched.Enabled = SwitchOption::Enabled;
  network.Set(switched);
  SETUP_VARIABLE settings = setup.Get();
  settings.NetworkRom = RomPolicyOption::Uefi;
  setup.Set(settings);
  EFI_STATUS status = network.Write();
  if (!EFI_ERROR(status)) status = setup.Write();
  if (!EFI_ERROR(status))
    status =
        WriteVariable(kEnterQkUpdateName, kEnterQkUpdateGuid, kVariableStoredBootTime, BytesOf(uint8_t{1}));
  if (EFI_ERROR(status)) {
    ReportSaveFailure(status);
  } else {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
  return false;
}

void EnterInternetUpdate() {
  if (!EnableNetworkStack()) return;
  if (IsNetworkConnected()) {
    CheckBiosUpdateIndex();
  } else {
    ShowConnectionPage();
  }
}
