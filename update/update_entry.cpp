#include "gui/setup/update_entry.h"

#include "platform/protocols/boot_flow.h"
#include "platform/support/hob.h"
#include "platform/support/variables.h"
#include "update/flash_page.h"
#include "update/flashing.h"
#include "update/update_method_page.h"

void EnterQkFlash() {
  // A request to open the utility holds for one start, even one that ends in a reset from here.
  WriteVariable(kEnterQkUpdateName, kEnterQkUpdateGuid, kVariableStoredBootTime, BytesOf(uint8_t{0}));
  OpenQkFlashPage();
  const uint32_t mode = GetBootMode();
  if (mode == BOOT_ON_FLASH_UPDATE) {
    RunCapsuleUpdate();
  } else if (mode != BOOT_IN_RECOVERY_MODE && IsInternetUpdateOffered()) {
    ShowUpdateMethodPage();
  }
}
