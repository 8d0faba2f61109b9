/*
 * Keeps a UEFI variable store in memory and serves it through the three runtime services that
 * InstallVariableServices puts in the table. Services and test helpers share one vector, and two
 * optional hooks decide by name whether a read or a write fails. Installing the services empties
 * the store, so RunEarlierBoot, which replaces its content, has to come later. An earlier boot
 * runs in a forked child, which hands its non-volatile variables to the parent as packed bytes in
 * a temporary file.
 */
#include "tests/host/variables.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/support/event.h"
#include "platform/support/strings.h"
#include "tests/host/machine.h"
#include "tests/host/parts.h"

namespace host {
namespace {

constexpr size_t kLargestVariable = 32 * 1024;

// In order of creation: an overwrite replaces the element in place and a new variable goes to the
// end. GetNextVariableName walks this order.
std::vector<StoredVariable> gVariables;
std::function<bool(std::u16string_view)> gWriteFails;
std::function<bool(std::u16string_view)> gReadFails;

auto Find(std::u16string_view name, const EFI_GUID& guid) {
  return std::ranges::find_if(gVariables, [&](const StoredVariable& variable) {
    return variable.Guid == guid && variable.Name == name;
  });
}

EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size,
                       void* data) {
  const auto variable = Find(name, *guid);
  if (variable == gVariables.end()) return EFI_NOT_FOUND;
  if (gReadFails && gReadFails(name)) return EFI_DEVICE_ERROR;
  if (attributes != nullptr) *attributes = variable->Attributes;
  // *size receives the full size of the value either way, and the old capacity is what is
  // compared. For a value of 10 bytes and a capacity of 4, the caller gets EFI_BUFFER_TOO_SMALL
  // with *size at 10 and can retry.
  if (std::exchange(*size, variable->Value.size()) < variable->Value.size()) return EFI_BUFFER_TOO_SMALL;
  if (data == nullptr) return EFI_INVALID_PARAMETER;
  std::memcpy(data, variable->Value.data(), *size);
  return EFI_SUCCESS;
}

EFI_STATUS GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* guid) {
  auto next = gVariables.begin();
  // The name and GUID passed in are the cursor of the walk, and an empty name starts it at the
  // first variable.
  if (*name != u'\0') {
    next = Find(name, *guid);
    if (next++ == gVariables.end()) return EFI_INVALID_PARAMETER;
  }
  if (next == gVariables.end()) return EFI_NOT_FOUND;
  // Counted in bytes with the terminator: a name of 4 characters needs (4 + 1) * 2 = 10. A buffer
  // that is too small leaves name and GUID untouched, so the same cursor serves for the retry.
  const size_t needed = (next->Name.size() + 1) * sizeof(char16_t);
  if (std::exchange(*size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  std::memcpy(name, next->Name.c_str(), needed);
  *guid = next->Guid;
  return EFI_SUCCESS;
}

EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size,
                       const void* data) {
  if (CurrentTpl() > TPL_CALLBACK) Violation("SetVariable above TPL_CALLBACK");
  const auto variable = Find(name, *guid);
  const bool exists = variable != gVariables.end();
  // Attributes of 0 delete at any accepted size and need not match the stored ones. A size of 0
  // with other attributes deletes too, but only if they match.
  const bool deletes = size == 0 || attributes == 0;
  if (*name == u'\0' || size > kLargestVariable ||
      (attributes != 0 && (attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0))
    return EFI_INVALID_PARAMETER;
  if (exists && attributes != 0 && attributes != variable->Attributes) return EFI_INVALID_PARAMETER;
  if (deletes && !exists) return EFI_NOT_FOUND;
  // Asked after every check of the arguments and before any change, so a refused write leaves the
  // store as it was and is not recorded in VariableWrites.
  if (gWriteFails && gWriteFails(name)) return EFI_OUT_OF_RESOURCES;
  VariableWrites().emplace_back(name);
  if (deletes) {
    gVariables.erase(variable);
  } else {
    (exists ? *variable : gVariables.emplace_back()) = {name, *guid, attributes,
                                                        ToVector({static_cast<const uint8_t*>(data), size})};
  }
  return EFI_SUCCESS;
}

ByteVector PackNvram() {
  ByteWriter packed;
  for (const auto& [name, guid, attributes, value] : Nvram())
    packed.Utf16String(name).Write(guid).Write(attributes).Write(value.size()).Bytes(value);
  return packed.Take();
}

std::vector<StoredVariable> UnpackNvram(ByteSpan packed) {
  std::vector<StoredVariable> variables;
  for (ByteReader reader(packed); !reader.AtEnd();) {
    // Items in braces are evaluated from left to right, which makes the reads follow the order
    // that PackNvram writes. The arguments of a function call would not promise that.
    variables.push_back({reader.Utf16String(), reader.Read<EFI_GUID>(), reader.Read<uint32_t>(),
                         ToVector(reader.Bytes(reader.Read<size_t>()))});
  }
  return variables;
}

}  // namespace

void InstallVariableServices(EFI_RUNTIME_SERVICES& services) {
  gVariables.clear();
  gWriteFails = nullptr;
  VariableWrites().clear();
  services.GetVariable = GetVariable;
  services.GetNextVariableName = GetNextVariableName;
  services.SetVariable = SetVariable;
}

std::vector<StoredVariable> Nvram() {
  std::vector<StoredVariable> stored = gVariables;
  std::erase_if(stored, [](const StoredVariable& variable) {
    return (variable.Attributes & EFI_VARIABLE_NON_VOLATILE) == 0;
  });
  return stored;
}

ByteVector VariableBytes(const char16_t* name, const EFI_GUID& guid) {
  const auto variable = Find(name, guid);
  return variable != gVariables.end() ? variable->Value : ByteVector();
}

std::vector<std::u16string>& VariableWrites() {
  static std::vector<std::u16string> writes;
  return writes;
}

void FailVariableWrites(std::function<bool(std::u16string_view)> fails) {
  gWriteFails = std::move(fails);
}

void FailVariableReads(std::function<bool(std::u16string_view)> fails) {
  gReadFails = std::move(fails);
}

std::vector<StoredVariable> NvramLeftBy(const std::function<void()>& boot) {
  const std::unique_ptr<FILE, int (*)(FILE*)> handover(std::tmpfile(), std::fclose);
  const int file = fileno(handover.get());
  // Output still buffered at the fork would exist in both processes and could be printed twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    boot();
    const ByteVector packed = PackNvram();
    std::fflush(nullptr);
    // _exit runs no exit handlers and flushes no streams, hence the fflush before it. A failed
    // write or a failed expectation gives status 1, which the parent turns into a failure of its
    // own test.
    _exit(write(file, packed.data(), packed.size()) < 0 || testing::Test::HasFailure());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Both processes share one file offset, which the child's write has moved, so the parent takes
  // the size from the end and reads with pread at an explicit 0.
  ByteVector packed(lseek(file, 0, SEEK_END));
  if (status != 0 || pread(file, packed.data(), packed.size(), 0) < 0) {
    ADD_FAILURE() << "the boot in a child process failed";
    return {};
  }
  return UnpackNvram(packed);
}

void RunEarlierBoot(const std::function<void()>& boot) {
  // If the boot failed, the store ends up empty and the test is already marked as failed.
  gVariables = NvramLeftBy(boot);
}

}  // namespace host
