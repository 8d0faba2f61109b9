// UEFI variables as bytes, as numbers and as records.
#pragma once

#include "platform/support/pool.h"

inline constexpr uint32_t kVariableBootTime = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t kVariableRuntime = kVariableBootTime | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr uint32_t kVariableStoredBootTime = EFI_VARIABLE_NON_VOLATILE | kVariableBootTime;
inline constexpr uint32_t kVariableStoredRuntime = EFI_VARIABLE_NON_VOLATILE | kVariableRuntime;

// Nothing when the variable is absent or cannot be read.
std::optional<Buffer> ReadVariable(const char16_t* name, const EFI_GUID& guid,
                                   uint32_t* attributes = nullptr);

// The same, for a caller that must know why.
EFI_STATUS ReadVariableIntoBuffer(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes,
                                  Buffer& value);

EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan value);
EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& guid);

// Overwrites the start of an existing variable and keeps its attributes and any further bytes.
// EFI_BAD_BUFFER_SIZE when the variable is shorter.
EFI_STATUS PatchVariable(const char16_t* name, const EFI_GUID& guid, ByteSpan leading_bytes);

// The start of a variable as a number or record; nothing when it is absent or shorter than that.
template <PlainData T>
std::optional<T> ReadVariableAs(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes = nullptr) {
  const auto value = ReadVariable(name, guid, attributes);
  if (!value || value->size() < sizeof(T)) return std::nullopt;
  return ByteReader(*value).Read<T>();
}

// The whole elements of a list such as BootOrder; empty when it is absent.
template <PlainData T>
std::vector<T> ReadVariableArray(const char16_t* name, const EFI_GUID& guid) {
  const auto value = ReadVariable(name, guid);
  std::vector<T> elements(value ? value->size() / sizeof(T) : 0);
  if (!elements.empty()) std::memcpy(elements.data(), value->data(), elements.size() * sizeof(T));
  return elements;
}

// For records that name their variable as `kName` and `kGuid`.
template <PlainData Record>
std::optional<Record> ReadRecordVariable() {
  return ReadVariableAs<Record>(Record::kName, Record::kGuid);
}

template <PlainData Record>
EFI_STATUS UpdateRecordVariable(const Record& record) {
  return PatchVariable(Record::kName, Record::kGuid, BytesOf(record));
}

// For records that give their `kAttributes` too.
template <PlainData Record>
EFI_STATUS WriteRecordVariable(const Record& record) {
  return WriteVariable(Record::kName, Record::kGuid, Record::kAttributes, BytesOf(record));
}

struct VariableName {
  std::u16string Name;
  EFI_GUID Guid;
};

// Every variable, in the platform's order of enumeration.
std::vector<VariableName> ListVariables();
