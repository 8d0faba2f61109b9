#include "board/loader/loader.h"
#include "platform/runtime/entry.h"

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  board::DispatchFirmware();
  board::RunFirmware();
}
