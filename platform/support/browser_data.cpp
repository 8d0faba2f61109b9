#include "platform/support/browser_data.h"

#include "platform/support/config_hex.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/form_browser2.h"
#include "platform/uefi/hii_config_routing.h"

namespace {

// The browser's results have no header, and the routing protocol takes none without; any will do.
constexpr std::u16string_view kHeader = u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";

struct BrowserStore {
  EFI_FORM_BROWSER2_PROTOCOL* Browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  EFI_HII_CONFIG_ROUTING_PROTOCOL* Routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  std::u16string Configuration;

  EFI_STATUS Retrieve(const EFI_GUID& guid, const char16_t* name) {
    if (Browser == nullptr || Routing == nullptr) return EFI_NOT_FOUND;
    size_t size = 0;
    EFI_STATUS status = Browser->BrowserCallback(Browser, &size, nullptr, true, &guid, name);
    if (status != EFI_BUFFER_TOO_SMALL) return status;
    std::u16string results(size / sizeof(char16_t) + 1, u'\0');
    status = Browser->BrowserCallback(Browser, &size, results.data(), true, &guid, name);
    Configuration = std::u16string(kHeader) + (results.c_str() + (results.starts_with(u'&') ? 1 : 0));
    return status;
  }
};

}  // namespace

EFI_STATUS SetBrowserVariableData(ByteSpan value, const EFI_GUID& guid, const char16_t* name) {
  BrowserStore store;
  EFI_STATUS status = store.Retrieve(guid, name);
  if (EFI_ERROR(status)) return status;
  const std::u16string request = StripConfigValues(store.Configuration);
  PoolPtr<char16_t> results;
  const char16_t* progress = nullptr;
  status = store.Routing->BlockToConfig(store.Routing, request.c_str(), value.data(), value.size(),
                                        results.Out(), &progress);
  if (EFI_ERROR(status)) return status;
  size_t size = (std::u16string_view(results.Get()).size() + 1) * sizeof(char16_t);
  return store.Browser->BrowserCallback(store.Browser, &size, results.Get(), false, &guid, name);
}
