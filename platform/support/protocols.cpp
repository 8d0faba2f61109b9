#include "platform/support/protocols.h"

#include "platform/protocols/keycode_input.h"
#include "platform/support/pool.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/disk_io.h"
#include "platform/uefi/unicode_collation.h"

namespace {

std::vector<EFI_HANDLE> SearchHandles(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* protocol) {
  PoolPtr<EFI_HANDLE> handles;
  size_t count = 0;
  const EFI_STATUS status = gBS->LocateHandleBuffer(search, protocol, nullptr, &count, handles.Out());
  // The list is small; without room for it, "none" would make drives, stores and drivers seem to be gone.
  if (status == EFI_OUT_OF_RESOURCES) StopWithMessage(u"out of memory");
  if (EFI_ERROR(status)) return {};
  return {handles.Get(), handles.Get() + count};
}

std::optional<std::u16string> AskDriverForName(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  constexpr std::pair<EFI_GUID, const char*> kWaysToAsk[] = {
      {EFI_COMPONENT_NAME2_PROTOCOL::kGuid, "en-US"},
      {EFI_COMPONENT_NAME2_PROTOCOL::kGuid, "en"},
      {EFI_COMPONENT_NAME1_PROTOCOL_GUID, "eng"},
  };
  for (const auto& [guid, language] : kWaysToAsk) {
    auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver, guid);
    const char16_t* name = nullptr;
    if (names != nullptr && !EFI_ERROR(names->GetControllerName(names, controller, child, language, &name)) &&
        name != nullptr)
      return name;
  }
  return std::nullopt;
}

}  // namespace

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol) {
  return SearchHandles(ByProtocol, &protocol);
}

std::vector<EFI_HANDLE> LocateAllHandles() {
  return SearchHandles(AllHandles, nullptr);
}

void SignalProtocolEvent(const EFI_GUID& guid) {
  EFI_HANDLE handle = nullptr;
  if (!EFI_ERROR(gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, nullptr)))
    gBS->UninstallProtocolInterface(handle, &guid, nullptr);
}

std::vector<EFI_GUID> ProtocolsOnHandle(EFI_HANDLE handle) {
  PoolPtr<EFI_GUID*> list;
  size_t count = 0;
  if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, list.Out(), &count))) return {};
  std::vector<EFI_GUID> guids;
  for (const EFI_GUID* guid : std::span(list.Get(), count)) guids.push_back(*guid);
  return guids;
}

std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> OpenProtocolInformation(EFI_HANDLE handle,
                                                                         const EFI_GUID& protocol) {
  PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> entries;
  size_t count = 0;
  if (EFI_ERROR(gBS->OpenProtocolInformation(handle, &protocol, entries.Out(), &count))) return {};
  return {entries.Get(), entries.Get() + count};
}

EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation() {
  auto* collation = LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>();
  return collation != nullptr
             ? collation
             : LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>(EFI_UNICODE_COLLATION1_PROTOCOL_GUID);
}

KEYCODE_INPUT_PROTOCOL* OpenKeyCodeInput() {
  if (auto* input = HandleProtocol<KEYCODE_INPUT_PROTOCOL>(gST->ConsoleInHandle)) return input;
  return gST->ConsoleOutHandle != gST->ConsoleInHandle
             ? HandleProtocol<KEYCODE_INPUT_PROTOCOL>(gST->ConsoleOutHandle)
             : nullptr;
}

std::optional<std::u16string> GetControllerName(EFI_HANDLE controller, EFI_HANDLE child, bool* child_found) {
  for (const EFI_GUID& protocol : ProtocolsOnHandle(controller)) {
    if (protocol == EFI_DISK_IO_PROTOCOL::kGuid) continue;
    for (const auto& opened : OpenProtocolInformation(controller, protocol)) {
      const bool manages = child == nullptr
                               ? (opened.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0
                               : (opened.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) != 0 &&
                                     opened.ControllerHandle == child;
      if (!manages) continue;
      if (child != nullptr && child_found != nullptr) *child_found = true;
      if (auto name = AskDriverForName(opened.AgentHandle, controller, child)) return name;
    }
  }
  return std::nullopt;
}
