#include "engine/variables/save_journal.h"

#include <algorithm>

#include "engine/data/setup_tables.h"
#include "engine/variables/config_strings.h"
#include "engine/variables/merged_writes.h"
#include "engine/variables/store_names.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/staged_variables.h"
#include "platform/support/variables.h"

namespace {

constexpr char16_t kJournalName[] = u"SaveJournal";
constexpr uint32_t kJournalSignature = 0x4C4A5653;  // "SVJL"
constexpr uint16_t kJournalVersion = 1;

std::u16string DescribeStoreNamed(const EFI_GUID& guid, const std::u16string& name) {
  const auto index = FindVariable(guid, name);
  return index ? DescribeStore(*index) : name;
}

// The journal as a later start reads it: this header, then for each write a record, the variable's name and
// the name the user knows it by (both UTF-16 and terminated), and the contents when the record holds them.
struct SAVE_JOURNAL_HEADER {
  uint32_t Signature;
  uint16_t Version;
  uint16_t RecordCount;
};
static_assert(sizeof(SAVE_JOURNAL_HEADER) == 8);

enum class JournalRecordKind : uint8_t {
  // The contents follow; a record without any deletes the variable.
  Contents = 0,
  // Only the name: the contents did not fit, or a driver must take them.
  NameOnly = 1,
};

struct SAVE_JOURNAL_RECORD {
  EFI_GUID Guid;
  uint32_t Attributes;
  uint32_t ValueSize;
  JournalRecordKind Kind;
  uint8_t Reserved[3];
};
static_assert(sizeof(SAVE_JOURNAL_RECORD) == 28);

struct DeferredStore {
  VariableIndex Variable;
  ByteVector Value;
};

// The one transaction that is open, with what it holds back.
struct OpenTransaction {
  VariableStage Stage;
  std::vector<DeferredStore> DriverStores;
  std::vector<StagedWrite> LastWrites;
};

std::optional<OpenTransaction> gTransaction;
std::optional<InterruptedSave> gInterruptedSave;

struct JournalEntry {
  EFI_GUID Guid;
  std::u16string Name;
  std::u16string Label;
  uint32_t Attributes;
  // Nothing for a name-only entry.
  std::optional<ByteSpan> Value;
};

ByteVector EncodeJournal(const std::vector<JournalEntry>& entries, bool names_only) {
  ByteWriter journal;
  journal.Write(
      SAVE_JOURNAL_HEADER{kJournalSignature, kJournalVersion, static_cast<uint16_t>(entries.size())});
  for (const JournalEntry& entry : entries) {
    const bool holds_value = entry.Value && !names_only;
    const ByteSpan value = holds_value ? *entry.Value : ByteSpan();
    journal.Write(SAVE_JOURNAL_RECORD{
        .Guid = entry.Guid,
        .Attributes = entry.Attributes,
        .ValueSize = static_cast<uint32_t>(value.size()),
        .Kind = holds_value ? JournalRecordKind::Contents : JournalRecordKind::NameOnly,
        .Reserved = {},
    });
    journal.Utf16String(entry.Name).Utf16String(entry.Label).Bytes(value);
  }
  return journal.Take();
}

// The records that the journal's readers see last are those of the writes that go last.
std::vector<JournalEntry> ListJournalEntries(const std::vector<StagedWrite>& writes,
                                             const std::vector<DeferredStore>& stores,
                                             const std::vector<StagedWrite>& last_writes) {
  std::vector<JournalEntry> entries;
  for (const DeferredStore& store : stores) {
    const VARIABLE_INFO& variable = gVariableTable[store.Variable];
    // The engine cannot write for a driver that has not started yet.
    entries.push_back({variable.Guid, variable.Name, DescribeStore(store.Variable), 0, std::nullopt});
  }
  for (const auto* list : {&writes, &last_writes}) {
    for (const StagedWrite& write : *list)
      entries.push_back({write.Guid, write.Name, DescribeStoreNamed(write.Guid, write.Name), write.Attributes,
                         ByteSpan(write.Value)});
  }
  return entries;
}

// Nothing when even the names do not fit: the save goes on as it would without a journal.
void WriteJournal(const std::vector<JournalEntry>& entries) {
  if (entries.empty()) return;
  for (const bool names_only : {false, true}) {
    const ByteVector journal = EncodeJournal(entries, names_only);
    if (!EFI_ERROR(WriteVariable(kJournalName, gVemoVariableGuid, kVariableStoredBootTime, journal))) return;
  }
}

void DeleteJournal() {
  DeleteVariable(kJournalName, gVemoVariableGuid);
}

std::vector<RefusedStore> WriteDriverStores(const std::vector<DeferredStore>& stores) {
  std::vector<RefusedStore> refused;
  for (const DeferredStore& store : stores) {
    const EFI_STATUS status = RouteVariableConfig(store.Variable, store.Value);
    if (EFI_ERROR(status) && !IsMissingStore(store.Variable, GetVariableByIndex(store.Variable), status)) {
      refused.push_back({store.Variable, status});
    } else {
      gVariableTable[store.Variable].EditedBytes.clear();
      RefreshVariableCacheEntry(store.Variable);
    }
  }
  return refused;
}

// Carries out one record; false when it held no contents.
bool ReplayRecord(ByteReader& reader, std::vector<std::u16string>& missing) {
  const auto record = reader.Read<SAVE_JOURNAL_RECORD>();
  const std::u16string name = reader.Utf16String();
  const std::u16string label = reader.Utf16String();
  const ByteSpan value = reader.Bytes(record.ValueSize);
  if (!reader.Ok() || name.empty()) return false;
  if (record.Kind != JournalRecordKind::Contents) {
    missing.push_back(label.empty() ? name : label);
    return true;
  }
  WriteStagedVariable({name, record.Guid, record.Attributes, ToVector(value)});
  return true;
}

}  // namespace

SaveTransaction::SaveTransaction() : owner_(!gTransaction) {
  if (owner_) gTransaction.emplace();
}

SaveTransaction::~SaveTransaction() {
  if (owner_) gTransaction.reset();
}

bool SaveTransaction::IsOpen() {
  return gTransaction.has_value();
}

SaveResult SaveTransaction::Commit() {
  if (!gTransaction) return {};
  std::vector<StagedWrite> writes = gTransaction->Stage.Close();
  const std::vector<DeferredStore> stores = std::move(gTransaction->DriverStores);
  const std::vector<StagedWrite> last_writes = std::move(gTransaction->LastWrites);
  gTransaction.reset();

  WriteJournal(ListJournalEntries(writes, stores, last_writes));
  const std::vector<std::optional<Buffer>> before =
      stores.empty() ? std::vector<std::optional<Buffer>>() : ReadStoredValues(writes);
  SaveResult result;
  result.Refused = WriteDriverStores(stores);
  if (!result.Refused.empty()) {
    result.Status = result.Refused.front().Status;
  } else {
    // The drivers have their stores: a cut now is completed with what they wrote meanwhile.
    if (MergeDriverWrites(writes, before)) WriteJournal(ListJournalEntries(writes, {}, last_writes));
    // The cache read these values back from the stage already.
    for (const StagedWrite& write : writes) KeepFirstError(result.Status, WriteStagedVariable(write));
    for (const StagedWrite& write : last_writes) {
      if (!EFI_ERROR(result.Status)) result.Status = WriteStagedVariable(write);
    }
  }
  DeleteJournal();
  return result;
}

bool SaveTransaction::WriteLast(StagedWrite write) {
  if (!gTransaction) return false;
  gTransaction->LastWrites.push_back(std::move(write));
  return true;
}

bool DeferDriverStoreWrite(VariableIndex index, ByteSpan value) {
  if (!gTransaction) return false;
  auto& stores = gTransaction->DriverStores;
  const auto earlier = std::ranges::find(stores, index, &DeferredStore::Variable);
  if (earlier != stores.end()) {
    earlier->Value = ToVector(value);
  } else {
    stores.push_back({index, ToVector(value)});
  }
  return true;
}

bool IsDriverStoreWriteDeferred(VariableIndex index) {
  return gTransaction && std::ranges::find(gTransaction->DriverStores, index, &DeferredStore::Variable) !=
                             gTransaction->DriverStores.end();
}

void ReplaySaveJournal() {
  const auto journal = ReadVariable(kJournalName, gVemoVariableGuid);
  if (!journal) return;
  InterruptedSave notice;
  ByteReader reader(*journal);
  const auto header = reader.Read<SAVE_JOURNAL_HEADER>();
  const bool readable =
      reader.Ok() && header.Signature == kJournalSignature && header.Version == kJournalVersion;
  for (uint16_t record = 0; readable && record < header.RecordCount; ++record) {
    if (!ReplayRecord(reader, notice.MaybeMissing)) break;
  }
  // A journal that cannot be read in full says nothing of what the save had still to write.
  if (!readable || !reader.Ok()) notice.MaybeMissing.push_back(kJournalName);
  DeleteJournal();
  gInterruptedSave = std::move(notice);
}

std::optional<InterruptedSave> TakeInterruptedSaveNotice() {
  return std::exchange(gInterruptedSave, std::nullopt);
}
