// The updater as the driver that a ".CAP" file carries.
#include "board/console/status_log.h"
#include "board/update/updater.h"
#include "platform/runtime/entry.h"

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  board::Log(u"updater: started");
  board::InstallUpdater();
  return EFI_SUCCESS;
}
