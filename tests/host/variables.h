// The machine's variable store. Tests read and write it through platform/support/variables.h.
#pragma once

#include <functional>

#include "platform/support/variables.h"

namespace host {

struct StoredVariable {
  std::u16string Name;
  EFI_GUID Guid;
  uint32_t Attributes;
  ByteVector Value;

  friend bool operator==(const StoredVariable&, const StoredVariable&) = default;
};

// The non-volatile variables, in the order of their creation.
std::vector<StoredVariable> Nvram();

// Empty when the variable is absent.
ByteVector VariableBytes(const char16_t* name, const EFI_GUID& guid = EFI_GLOBAL_VARIABLE);

// The name of every variable written or deleted so far.
std::vector<std::u16string>& VariableWrites();

// Writes for which `fails` is true get EFI_OUT_OF_RESOURCES, as from a full store. Null ends that.
void FailVariableWrites(std::function<bool(std::u16string_view name)> fails);
// Reads of a stored variable for which `fails` is true get EFI_DEVICE_ERROR, as from a damaged store. Null
// ends that.
void FailVariableReads(std::function<bool(std::u16string_view name)> fails);

// Runs a boot in a child process and gives the NVRAM that it leaves; this process keeps its own. An
// expectation that fails in there fails the test.
std::vector<StoredVariable> NvramLeftBy(const std::function<void()>& boot);

// Runs a whole earlier boot in a child process and keeps only the NVRAM that it leaves. Call it before this
// process starts any firmware. An expectation that fails in there fails the test.
void RunEarlierBoot(const std::function<void()>& boot);

}  // namespace host
