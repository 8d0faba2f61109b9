#include "engine/browser/form_browser.h"

#include "engine/boot_lists.h"
#include "engine/forms/formsets.h"
#include "engine/forms/notices.h"
#include "engine/front_end.h"
#include "engine/library/hii.h"
#include "engine/library/hii_strings.h"
#include "engine/text/post_services.h"
#include "engine/text/title_strings.h"
#include "engine/text_browser/browser_state.h"
#include "engine/variables/config_strings.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/variable_cache.h"
#include "generated/strings.h"
#include "platform/support/config_hex.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/support/scope.h"
#include "platform/support/services.h"
#include "platform/support/strings.h"
#include "platform/uefi/hii_config_routing.h"
#include "platform/uefi/simple_text_input.h"

namespace {

EFI_STATUS RunSetupFor(SendFormRequest request) {
  if (!gVariableCache.Exists()) {
    FreeInitialVariableCache();
    LoadVariableCache();
  }
  // Setup runs at the lowest priority whatever the caller's is, which the caller gets back afterwards.
  const EFI_TPL callers_tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(TPL_APPLICATION);
  const ScopeExit raise_again([callers_tpl] { gBS->RaiseTPL(callers_tpl); });

  UpdateTitleStrings();
  // What is left of the taps that asked for setup; a reset with keys waiting would take seconds.
  DropTypedKeys();
  if (gST->ConIn != nullptr) gST->ConIn->Reset(gST->ConIn, false);
  const ScopedValue keep_request(gEnterSetupRequested, bool{gEnterSetupRequested});
  const ScopedValue only_these_forms(gSendFormRequest, std::move(request));
  return RunGraphicalSetup();
}

// The graphical setup shows the form among its own pages.
EFI_STATUS ShowFormInSetup(std::span<const EFI_HII_HANDLE> handles, EFI_FORM_ID form,
                           EFI_BROWSER_ACTION_REQUEST* action_request) {
  if (action_request != nullptr) *action_request = EFI_BROWSER_ACTION_REQUEST_NONE;
  return gFrontEnd->ShowSentForm(handles, form);
}

EFI_STATUS SendForm(EFI_FORM_BROWSER2_PROTOCOL*, EFI_HII_HANDLE* handles, size_t count,
                    const EFI_GUID* formset, EFI_FORM_ID form, const EFI_SCREEN_DESCRIPTOR*,
                    EFI_BROWSER_ACTION_REQUEST* action_request) {
  const bool is_nested =
      gGraphicalSetupActive || GetTextBrowserPageIndex() || DriverCall::Current() != nullptr;
  if (is_nested && (!gGraphicalSetupActive || gFrontEnd == nullptr)) {
    ShowNotice(STR_SEND_FORM_UNSUPPORTED, GetText(STR_SEND_FORM_NESTED));
    return EFI_UNSUPPORTED;
  }
  if (handles == nullptr || count == 0) return EFI_INVALID_PARAMETER;
  if (is_nested) return ShowFormInSetup({handles, count}, form, action_request);
  EnsurePostScreenIsSetUp();

  SendFormRequest request;
  if (formset != nullptr) request.FormsetGuid = *formset;
  for (const EFI_HII_HANDLE handle : std::span(handles, count)) {
    if (ExportFormsPackage(handle)) request.Handles.push_back(handle);
  }
  const EFI_STATUS status = request.Handles.empty() ? EFI_NOT_FOUND : RunSetupFor(std::move(request));
  FreeInitialVariableCache();
  return status;
}

bool IsBufferStore(const VARIABLE_INFO& variable) {
  return !variable.Has(VARIABLE_FLAG_EFI | VARIABLE_FLAG_NAME_VALUE) && !variable.IsPrivate();
}

// Where formsets share a name, the calling driver's own store; else the last.
std::optional<VariableIndex> FindNamedStore(const EFI_GUID& guid, std::u16string_view name) {
  const DriverCall* call = DriverCall::Current();
  std::optional<VariableIndex> found;
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index) {
    const VARIABLE_INFO& variable = gVariableTable[index];
    if (!IsBufferStore(variable) || variable.Guid != guid || variable.Name != name) continue;
    found = index;
    if (call != nullptr && variable.HiiHandle == call->Handle()) break;
  }
  return found;
}

// The store that the call is about; for a question without one, the driver's first.
std::optional<VariableIndex> FindStoreOfCall() {
  const DriverCall* call = DriverCall::Current();
  if (call == nullptr) return std::nullopt;
  const VARIABLE_INFO* own = call->Variable() ? GetVariableInfo(*call->Variable()) : nullptr;
  if (own != nullptr && !own->IsPrivate()) return call->Variable();
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index) {
    if (gVariableTable[index].HiiHandle == call->Handle() && IsBufferStore(gVariableTable[index]))
      return index;
  }
  return std::nullopt;
}

// The whole store as Config Routing writes it, from the browser's copy.
std::optional<std::u16string> BuildConfigResponse(VariableIndex index, const std::u16string& header) {
  auto* routing = LocateConfigRouting();
  if (routing == nullptr) return std::nullopt;
  const ByteVector value = FitBytes(gVariableCache[index], gVariableTable[index].Size);
  const std::u16string request = header + u"&" + FormatBlockName(0, value.size());
  PoolPtr<char16_t> response;
  const char16_t* progress = nullptr;
  if (EFI_ERROR(routing->BlockToConfig(routing, request.c_str(), value.data(), value.size(), response.Out(),
                                       &progress)) ||
      !response)
    return std::nullopt;
  return response.Get();
}

EFI_STATUS RetrieveData(VariableIndex index, const std::u16string& header, size_t& size, char16_t* results) {
  const auto response = BuildConfigResponse(index, header);
  // The caller gets the blocks, without the header and the '&' behind it.
  if (!response || !response->starts_with(header + u"&")) return EFI_DEVICE_ERROR;
  const std::u16string_view text = std::u16string_view(*response).substr(header.size() + 1);
  const size_t needed = (text.size() + 1) * sizeof(char16_t);
  if (std::exchange(size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  CopyText({results, text.size() + 1}, text);
  return EFI_SUCCESS;
}

EFI_STATUS UpdateData(VariableIndex index, const char16_t* results) {
  if (results == nullptr) return EFI_INVALID_PARAMETER;
  ByteVector value = GetCachedVariableCopy(index);
  if (const EFI_STATUS status = ApplyConfigToBuffer(value, results); EFI_ERROR(status)) return status;
  if (index == kVariableLegacyDevOrder && gCurrentLegacyGroupOption == nullptr) return EFI_SUCCESS;
  return WriteQuestionValue(index, 0, value);
}

EFI_STATUS BrowserCallback(EFI_FORM_BROWSER2_PROTOCOL*, size_t* size, char16_t* results, BOOLEAN retrieve,
                           const EFI_GUID* guid, const char16_t* name) {
  if (DriverCall::Current() == nullptr && !gBrowserBusy) return EFI_UNSUPPORTED;
  if (size == nullptr || (*size != 0 && results == nullptr)) return EFI_INVALID_PARAMETER;
  if (guid != nullptr && name == nullptr) return EFI_NOT_FOUND;
  const auto index = guid != nullptr ? FindNamedStore(*guid, name) : FindStoreOfCall();
  if (!index) return guid != nullptr ? EFI_NOT_FOUND : EFI_SUCCESS;

  const VARIABLE_INFO& variable = gVariableTable[*index];
  if (variable.Has(VARIABLE_FLAG_EFI)) return EFI_INVALID_PARAMETER;
  if (gVariableCache[*index].empty()) return EFI_SUCCESS;
  const auto header = GetConfigHeader(variable);
  if (!header) return EFI_NOT_FOUND;
  if (variable.Has(VARIABLE_FLAG_NAME_VALUE)) return EFI_UNSUPPORTED;
  return retrieve ? RetrieveData(*index, *header, *size, results) : UpdateData(*index, results);
}

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2 = {SendForm, BrowserCallback};

BrowserInstance RemoveFormBrowser2Instance() {
  const std::vector<EFI_HANDLE> handles = LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>();
  auto* protocol = handles.empty() ? nullptr : HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(handles.front());
  if (protocol == nullptr || EFI_ERROR(UninstallProtocol(handles.front(), *protocol))) return {};
  return {handles.front(), protocol};
}
