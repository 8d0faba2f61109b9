// Typed protocol look-up and installation. A protocol struct names its own GUID as `kGuid`; the GUID can
// also be given, for protocols that share one struct.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/support/services.h"

struct EFI_UNICODE_COLLATION_PROTOCOL;
struct KEYCODE_INPUT_PROTOCOL;

// Null when there is none.
template <typename Protocol>
Protocol* LocateProtocol(const EFI_GUID& guid = Protocol::kGuid) {
  void* found = nullptr;
  return EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &found)) ? nullptr : static_cast<Protocol*>(found);
}

template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::kGuid) {
  void* found = nullptr;
  return EFI_ERROR(gBS->HandleProtocol(handle, &guid, &found)) ? nullptr : static_cast<Protocol*>(found);
}

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol);
std::vector<EFI_HANDLE> LocateAllHandles();

template <typename Protocol>
std::vector<EFI_HANDLE> LocateHandles() {
  return LocateHandles(Protocol::kGuid);
}

// A null `handle` receives a new one.
template <typename Protocol>
EFI_STATUS InstallProtocol(EFI_HANDLE& handle, Protocol& protocol, const EFI_GUID& guid = Protocol::kGuid) {
  return gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, &protocol);
}

template <typename Protocol>
EFI_STATUS InstallProtocolOnNewHandle(Protocol& protocol, const EFI_GUID& guid = Protocol::kGuid) {
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, protocol, guid);
}

template <typename Protocol>
EFI_STATUS UninstallProtocol(EFI_HANDLE handle, Protocol& protocol, const EFI_GUID& guid = Protocol::kGuid) {
  return gBS->UninstallProtocolInterface(handle, &guid, &protocol);
}

// A named signal between drivers: a null interface comes and goes, which fires every notification for it.
void SignalProtocolEvent(const EFI_GUID& guid);

std::vector<EFI_GUID> ProtocolsOnHandle(EFI_HANDLE handle);
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> OpenProtocolInformation(EFI_HANDLE handle,
                                                                         const EFI_GUID& protocol);

// The second version of the protocol, else the first, else null.
EFI_UNICODE_COLLATION_PROTOCOL* LocateUnicodeCollation();

// The console's key-code input, on the console-input handle or, where a platform put it on the shared
// console handle and left the input handle to the keyboard, on the console-output handle. Null when neither
// has it.
KEYCODE_INPUT_PROTOCOL* OpenKeyCodeInput();

// The name that a driver managing the controller gives to it, or to `child` when that is not null.
// `child_found` is set when a driver has the controller open for that child, whether or not it names it.
std::optional<std::u16string> GetControllerName(EFI_HANDLE controller, EFI_HANDLE child = nullptr,
                                                bool* child_found = nullptr);
