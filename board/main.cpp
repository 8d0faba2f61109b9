#include "board/board.h"
#include "platform/runtime/entry.h"

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  return board::InstallBoard(image);
}
