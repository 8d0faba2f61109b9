#include "tests/support/post_ui_provider.h"

#include "platform/support/protocols.h"

void InstallPostUiProvider(POST_UI_PROVIDER_PROTOCOL& provider) {
  if (provider.Initialize == nullptr) provider.Initialize = [](auto, auto) { return EFI_SUCCESS; };
  if (provider.SetSharedValue == nullptr)
    provider.SetSharedValue = [](auto, auto, auto, auto) { return EFI_SUCCESS; };
  InstallProtocolOnNewHandle(provider);
}
