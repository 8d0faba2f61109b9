// Setup's working copy of a variable, as any driver reaches it. Changing it changes what setup saves.
#pragma once

#include "platform/protocols/setup_services.h"
#include "platform/support/bytes.h"
#include "platform/support/protocols.h"

// Empty while setup has not started, and for a variable that it does not hold.
inline MutableByteSpan WorkingVariable(const char16_t* name, const EFI_GUID& guid) {
  auto* services = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
  void* value = nullptr;
  size_t size = 0;
  if (services == nullptr || EFI_ERROR(services->FindCachedVariable(name, &guid, &value, &size))) return {};
  return {static_cast<uint8_t*>(value), size};
}

// For records that name their variable. Null for a value that is too short, too. Do not keep the pointer:
// discarding changes replaces the copy.
template <PlainData Record>
Record* WorkingSettings() {
  const MutableByteSpan value = WorkingVariable(Record::kName, Record::kGuid);
  return value.size() >= sizeof(Record) ? reinterpret_cast<Record*>(value.data()) : nullptr;
}
