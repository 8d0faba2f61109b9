#include "board/boot/boot_notify.h"

#include <utility>

#include "board/console/status_log.h"
#include "platform/protocols/boot_notify.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

bool gPollLogged;

EFI_STATUS Poll(POST_POLL_NOTIFY_PROTOCOL*, BOOLEAN) {
  if (!std::exchange(gPollLogged, true)) Log(u"boot: polling the hot keys");
  return EFI_SUCCESS;
}

EFI_STATUS BeforeBoot() {
  Log(u"boot: starting the target");
  return EFI_SUCCESS;
}

EFI_STATUS AfterBoot() {
  Log(u"boot: the target returned");
  return EFI_SUCCESS;
}

POST_POLL_NOTIFY_PROTOCOL gPollNotify{nullptr, Poll};
BOOT_EVENT_NOTIFY_PROTOCOL gBootNotify{BeforeBoot, AfterBoot};

}  // namespace

void InstallBootNotify() {
  gPollLogged = false;
  InstallProtocolOnNewHandle(gPollNotify);
  InstallProtocolOnNewHandle(gBootNotify);
}

}  // namespace board
