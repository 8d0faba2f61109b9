#include "platform/support/variables.h"

#include "platform/support/staged_variables.h"

EFI_STATUS ReadVariableIntoBuffer(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes,
                                  Buffer& value) {
  if (const VariableStage* stage = VariableStage::Open()) {
    if (const StagedWrite* staged = stage->Find(name, guid)) {
      if (staged->Value.empty()) return EFI_NOT_FOUND;
      auto copy = Buffer::CopyOf(staged->Value);
      if (!copy) StopWithMessage(u"out of memory");
      if (attributes != nullptr) *attributes = staged->Attributes;
      value = std::move(*copy);
      return EFI_SUCCESS;
    }
  }
  size_t size = 0;
  EFI_STATUS status = gRT->GetVariable(name, &guid, nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  // A variable is no larger than the store. Without room for it the value is unknown, and taking it for
  // absent would have settings rewritten with defaults and boot options dropped from the orders.
  auto buffer = Buffer::Allocate(size);
  if (!buffer) StopWithMessage(u"out of memory");
  status = gRT->GetVariable(name, &guid, attributes, &size, buffer->data());
  if (!EFI_ERROR(status)) value = std::move(*buffer);
  return status;
}

std::optional<Buffer> ReadVariable(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes) {
  Buffer value;
  if (EFI_ERROR(ReadVariableIntoBuffer(name, guid, attributes, value))) return std::nullopt;
  return value;
}

EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan value) {
  VariableStage* stage = VariableStage::Open();
  if (stage == nullptr) return gRT->SetVariable(name, &guid, attributes, value.size(), value.data());
  if (value.empty() || attributes == 0) return DeleteVariable(name, guid);
  stage->Keep(name, guid, attributes, value);
  return EFI_SUCCESS;
}

EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& guid) {
  VariableStage* stage = VariableStage::Open();
  if (stage == nullptr) return gRT->SetVariable(name, &guid, 0, 0, nullptr);
  // Only what exists can be deleted.
  uint32_t attributes = 0;
  Buffer value;
  const EFI_STATUS status = ReadVariableIntoBuffer(name, guid, &attributes, value);
  if (EFI_ERROR(status)) return status;
  stage->Keep(name, guid, attributes, {});
  return EFI_SUCCESS;
}

EFI_STATUS PatchVariable(const char16_t* name, const EFI_GUID& guid, ByteSpan leading_bytes) {
  uint32_t attributes = 0;
  Buffer value;
  const EFI_STATUS status = ReadVariableIntoBuffer(name, guid, &attributes, value);
  if (EFI_ERROR(status)) return status;
  if (value.size() < leading_bytes.size()) return EFI_BAD_BUFFER_SIZE;
  CopyBytes(value, leading_bytes);
  return WriteVariable(name, guid, attributes, value);
}

std::vector<VariableName> ListVariables() {
  constexpr size_t kUsualNameLength = 64;
  std::vector<VariableName> variables;
  std::vector<char16_t> name(kUsualNameLength);
  EFI_GUID guid{};
  for (;;) {
    size_t size = name.size() * sizeof(char16_t);
    const EFI_STATUS status = gRT->GetNextVariableName(&size, name.data(), &guid);
    if (status == EFI_BUFFER_TOO_SMALL) {
      name.resize(size / sizeof(char16_t) + 1);
    } else if (EFI_ERROR(status)) {
      return variables;
    } else {
      variables.push_back({name.data(), guid});
    }
  }
}
