#include "platform/support/staged_variables.h"

#include <algorithm>

namespace {

VariableStage* gOpenStage = nullptr;

}  // namespace

VariableStage::VariableStage() {
  if (gOpenStage == nullptr) gOpenStage = this;
}

VariableStage::~VariableStage() {
  if (gOpenStage == this) gOpenStage = nullptr;
}

VariableStage* VariableStage::Open() {
  return gOpenStage;
}

void VariableStage::Keep(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan value) {
  const auto earlier = std::ranges::find_if(
      writes_, [&](const StagedWrite& write) { return write.Guid == guid && write.Name == name; });
  StagedWrite write{name, guid, attributes, ToVector(value)};
  if (earlier == writes_.end()) {
    writes_.push_back(std::move(write));
  } else {
    *earlier = std::move(write);
  }
}

const StagedWrite* VariableStage::Find(const char16_t* name, const EFI_GUID& guid) const {
  const auto found = std::ranges::find_if(
      writes_, [&](const StagedWrite& write) { return write.Guid == guid && write.Name == name; });
  return found != writes_.end() ? &*found : nullptr;
}

std::vector<StagedWrite> VariableStage::Close() {
  if (gOpenStage == this) gOpenStage = nullptr;
  return std::exchange(writes_, {});
}

EFI_STATUS WriteStagedVariable(const StagedWrite& write) {
  const bool deletes = write.Value.empty();
  const EFI_STATUS status = gRT->SetVariable(write.Name.c_str(), &write.Guid, deletes ? 0 : write.Attributes,
                                             write.Value.size(), deletes ? nullptr : write.Value.data());
  // A deletion of what is not there has done what it was to do.
  return deletes && status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}
