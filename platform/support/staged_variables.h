// Writes of UEFI variables held back in memory, so that a save can say what it will write before it writes
// anything. While a stage is open, writes and deletions go to it, and reads see them.
#pragma once

#include <string>
#include <vector>

#include "platform/support/pool.h"

struct StagedWrite {
  std::u16string Name;
  EFI_GUID Guid;
  uint32_t Attributes;
  // Empty for a deletion.
  ByteVector Value;
};

class VariableStage {
 public:
  // Opens the stage; there is at most one.
  VariableStage();
  VariableStage(const VariableStage&) = delete;
  VariableStage& operator=(const VariableStage&) = delete;
  // Whatever is still held is dropped.
  ~VariableStage();

  static VariableStage* Open();

  // A later write of the same variable takes the place of the earlier one.
  void Keep(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan value);
  // Null when the stage has nothing of that variable.
  const StagedWrite* Find(const char16_t* name, const EFI_GUID& guid) const;

  // Closes the stage and hands over what it held, in the order of the first write of each variable.
  std::vector<StagedWrite> Close();

 private:
  std::vector<StagedWrite> writes_;
};

// Writes or deletes, past any open stage.
EFI_STATUS WriteStagedVariable(const StagedWrite& write);
