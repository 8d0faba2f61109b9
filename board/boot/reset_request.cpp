#include "board/boot/reset_request.h"

#include "platform/protocols/reset_request.h"
#include "platform/support/protocols.h"

namespace board {

void InstallResetRequest() {
  static RESET_REQUEST_PROTOCOL request;
  // No reset is asked for yet, whatever was asked of an earlier start of the board.
  request = {};
  InstallProtocolOnNewHandle(request);
}

}  // namespace board
