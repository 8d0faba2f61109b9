#include "board/boot/loader_redirect.h"

#include "platform/protocols/loader_redirect.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"

namespace board {
namespace {

constexpr char16_t kRequestName[] = u"LoaderRedirect";

EFI_STATUS WithdrawRequest() {
  return DeleteVariable(kRequestName, LOADER_REDIRECT_PROTOCOL::kGuid);
}

// A request that cannot be withdrawn would divert every boot.
BOOLEAN Confirm() {
  return !EFI_ERROR(WithdrawRequest());
}

EFI_STATUS GetRequest(LOADER_REDIRECT_RECORD* record) {
  const auto directory = ReadVariable(kRequestName, LOADER_REDIRECT_PROTOCOL::kGuid);
  if (!directory) return EFI_NOT_FOUND;
  record->Requested = 1;
  CopyBytes(record->Directory, *directory);
  return EFI_SUCCESS;
}

// A user who enters setup has taken matters in hand.
LOADER_REDIRECT_PROTOCOL gLoaderRedirect{
    .Reserved = nullptr, .SetupEntered = WithdrawRequest, .Confirm = Confirm, .GetRequest = GetRequest};

}  // namespace

void InstallLoaderRedirect() {
  InstallProtocolOnNewHandle(gLoaderRedirect);
}

}  // namespace board
