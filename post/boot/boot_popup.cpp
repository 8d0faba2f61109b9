#include "post/boot/boot_popup.h"

#include "engine/text/screen_buffer.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "platform/support/variables.h"
#include "post/boot/launch.h"
#include "post/flow/boot_flow.h"
#include "post/setup_entry.h"

std::vector<std::u16string> gBootPopupNames;
uint16_t gBootPopupCount = 0;
uint16_t gBootPopupSelection = 0;

EFI_STATUS BuildBootPopupList() {
  constexpr uint16_t kCountWhenUnknown = 2;
  NotifySetupEntry();
  PublishBootListCount();
  if (const EFI_STATUS status = LoadVariableCache(&gStdDefaultsCache); EFI_ERROR(status)) return status;
  UseLargeScreen();

  gBootPopupCount = ReadPublishedBootListCount().value_or(kCountWhenUnknown);
  gBootPopupNames.clear();
  for (size_t entry = 0; entry < gBootPopupCount; ++entry) {
    const char16_t* name = GetBootListEntryName(entry, BootListOrder::BootOrder);
    gBootPopupNames.emplace_back(name != nullptr ? name : u"");
  }
  return EFI_SUCCESS;
}

void BootBbsPopupSelection() {
  constexpr BootListOrder kOrder = BootListOrder::BootOrder;
  if (gEnterSetupRequested) return;
  LaunchBootListEntry(gBootPopupSelection, kOrder);
  for (size_t entry = 0; entry < CountBootListEntries(); ++entry) {
    if (entry != gBootPopupSelection && !IsBootListEntryDisabled(entry, kOrder))
      LaunchBootListEntry(entry, kOrder);
  }
}

void RecordBbsPopupAndBoot() {
  constexpr EFI_GUID kGuid = "B540A530-6978-4DA7-91CB-7207D764D262"_guid;
  constexpr uint32_t kCalled = 0x55AA55AA;
  WriteVariable(u"BbsPopupCalled", kGuid, kVariableBootTime, BytesOf(kCalled));
  BootBbsPopupSelection();
}
