// The board's settings: their creation at the defaults, and setup's working copy of them.
#pragma once

#include "platform/protocols/setup_services.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"

namespace board {

// Creates the variables that are missing, and the images from which setup loads defaults.
void InstallSettings();

// What setup will save; null while setup does not run.
template <PlainData Record>
Record* WorkingSettings() {
  auto* services = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
  void* value = nullptr;
  size_t size = 0;
  if (services == nullptr ||
      EFI_ERROR(services->FindCachedVariable(Record::kName, &Record::kGuid, &value, &size)))
    return nullptr;
  return size >= sizeof(Record) ? static_cast<Record*>(value) : nullptr;
}

template <PlainData Record>
EFI_STATUS StoreSettings(const Record& record) {
  return WriteVariable(Record::kName, Record::kGuid, Record::kAttributes, BytesOf(record));
}

}  // namespace board
