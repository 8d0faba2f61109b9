#include "board/setup/config_access.h"

#include "board/setup/callbacks.h"
#include "generated/board_stores.h"
#include "platform/support/config_hex.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/hii_config_routing.h"

namespace board {
namespace {

ByteSpan gDevicePath;

std::u16string ConfigHeader(const Store& store) {
  return u"GUID=" + BytesToConfigHex(BytesOf(store.Guid)) + u"&NAME=" + UnicodeToConfigHex(store.Name) +
         u"&PATH=" + BytesToConfigHex(gDevicePath);
}

// Hexadecimal digits may come in either case.
const Store* FindStore(std::u16string_view configuration) {
  const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; };
  for (const Store& store : kBufferStores) {
    const std::u16string header = ConfigHeader(store);
    if (std::ranges::equal(configuration.substr(0, header.size()), header, {}, fold, fold)) return &store;
  }
  return nullptr;
}

ByteVector StoredValue(const Store& store) {
  ByteVector value = ToVector(store.Defaults);
  if (const auto stored = ReadVariable(store.Name, store.Guid)) CopyBytes(value, *stored);
  return value;
}

// Appends the answer to a request for some blocks of the store or, when it names none, for all of it.
EFI_STATUS AppendResponse(const Store& store, std::u16string request, std::u16string& responses) {
  auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (routing == nullptr) return EFI_NOT_FOUND;
  const ByteVector value = StoredValue(store);
  if (request.find(u"&OFFSET=") == request.npos) request += FormatText(u"&OFFSET=0&WIDTH=%x", value.size());
  PoolPtr<char16_t> response;
  const char16_t* progress = nullptr;
  const EFI_STATUS status =
      routing->BlockToConfig(routing, request.c_str(), value.data(), value.size(), response.Out(), &progress);
  if (!EFI_ERROR(status)) responses.append(responses.empty() ? u"" : u"&").append(response.Get());
  return status;
}

// Without a request, the caller wants every store.
EFI_STATUS ExtractConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request, const char16_t** progress,
                         char16_t** results) {
  if (progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  *progress = request;
  const Store* wanted = request != nullptr ? FindStore(request) : nullptr;
  std::u16string responses;
  for (const Store& store : kBufferStores) {
    if (request != nullptr && &store != wanted) continue;
    const EFI_STATUS status =
        AppendResponse(store, request != nullptr ? request : ConfigHeader(store), responses);
    if (EFI_ERROR(status)) return status;
  }
  if (responses.empty()) return EFI_NOT_FOUND;
  *results = DuplicateString(responses);
  if (*results == nullptr) return EFI_OUT_OF_RESOURCES;
  if (request != nullptr) *progress = request + std::u16string_view(request).size();
  return EFI_SUCCESS;
}

EFI_STATUS RouteConfig(EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                       const char16_t** progress) {
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  const Store* store = FindStore(configuration);
  if (store == nullptr) return EFI_NOT_FOUND;
  auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (routing == nullptr) return EFI_NOT_FOUND;
  ByteVector value = StoredValue(*store);
  size_t size = value.size();
  const EFI_STATUS status = routing->ConfigToBlock(routing, configuration, value.data(), &size, progress);
  return EFI_ERROR(status) ? status : WriteVariable(store->Name, store->Guid, store->Attributes, value);
}

EFI_STATUS Callback(EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                    uint8_t, EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST*) {
  return value == nullptr ? EFI_INVALID_PARAMETER : HandleQuestion(action, question, *value);
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess{ExtractConfig, RouteConfig, Callback};

}  // namespace

void InstallConfigAccess(EFI_HANDLE driver, ByteSpan device_path) {
  gDevicePath = device_path;
  InstallProtocol(driver, gConfigAccess);
}

}  // namespace board
