// A save that is all or nothing. Before it writes anything, the save stores what it will write as one journal
// variable; then it writes; then it deletes the journal. A journal that a power cut left behind is carried
// out when the driver starts, before anything reads the settings, and the next setup entry tells the user.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/variable_indexes.h"
#include "platform/support/bytes.h"
#include "platform/support/staged_variables.h"
#include "platform/uefi/status.h"

// A store of another driver that refused what the save gave it.
struct RefusedStore {
  VariableIndex Variable;
  EFI_STATUS Status;
};

struct SaveResult {
  // The first error; EFI_SUCCESS when everything was written.
  EFI_STATUS Status = EFI_SUCCESS;
  // When there are any, nothing but the other drivers' stores has been written.
  std::vector<RefusedStore> Refused;
};

// While one is open, UEFI variables and the stores of other drivers are written only by its Commit. A
// transaction opened inside another joins it, and whichever commits first writes for both.
class SaveTransaction {
 public:
  SaveTransaction();
  SaveTransaction(const SaveTransaction&) = delete;
  SaveTransaction& operator=(const SaveTransaction&) = delete;
  // Without a commit, nothing that was held back is written.
  ~SaveTransaction();

  static bool IsOpen();
  // A write that records the save, such as its log: it goes last, and only when all the rest was written.
  // False when no transaction is open.
  static bool WriteLast(StagedWrite write);

  // Writes the journal, then the other drivers' stores. When one of them refuses, the rest is left unwritten;
  // otherwise the UEFI variables follow, and the journal is deleted.
  SaveResult Commit();

 private:
  bool owner_;
};

// Holds back a write of another driver's store for the open transaction. False when none is open.
bool DeferDriverStoreWrite(VariableIndex index, ByteSpan value);
bool IsDriverStoreWriteDeferred(VariableIndex index);

// At driver entry: carries out a journal that a cut left behind, and deletes it.
void ReplaySaveJournal();

// What the last replay found, for the next setup entry to tell; emptied by TakeInterruptedSaveNotice.
struct InterruptedSave {
  // Names of the settings whose contents the journal did not hold.
  std::vector<std::u16string> MaybeMissing;
};
std::optional<InterruptedSave> TakeInterruptedSaveNotice();
