// The pages, controls, variables and formsets that setup can show.
//
// Records never move and are not freed before FreeSetupTables, so pointers to them may be held. When a driver
// replaces its forms, a form keeps its page and a question its control, with new contents; what has gone
// stays behind without an HII handle, opcode or controls, which every engine function tolerates. An IfrOp
// taken out of a control holds only until then, but a copy of the control keeps its opcodes alive.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "engine/data/setup_data_records.h"
#include "engine/data/variable_indexes.h"
#include "engine/ifr/ifr_op.h"
#include "platform/support/pool.h"

struct QuestionOption {
  EFI_STRING_ID TextId;
  uint64_t Value;

  friend bool operator==(const QuestionOption&, const QuestionOption&) = default;
};

struct QuestionDefault {
  EFI_DEFAULT_ID DefaultId;
  ByteVector Value;
};

// What makes a copy of a template one of its rows: the comparison sees this value in place of its own.
struct RepeatedRow {
  IfrOp Comparison;
  uint16_t Value;
};

// One statement or question. A copy is a complete control that belongs to no page's list.
struct CONTROL_INFO {
  EFI_HII_HANDLE HiiHandle = nullptr;
  CONTROL_TYPE Type = CONTROL_TYPE_NONE;
  uint32_t Flags = 0;
  uint16_t PageId = 0;
  // Together they name the control within its form, from one boot to the next.
  uint16_t Key = 0;
  uint16_t SecondKey = 0;
  // A rule's own id for CONTROL_TYPE_RULE.
  EFI_QUESTION_ID QuestionId = 0;
  EFI_STRING_ID PromptId = 0;
  EFI_STRING_ID HelpId = 0;
  EFI_STRING_ID DevicePathId = 0;
  uint16_t TargetPageId = kNoPage;
  EFI_QUESTION_ID TargetQuestionId = 0;

  // Where the value lies. A question without storage has room in a variable that exists only in the cache.
  // The width is 0 for a control without a value, and all entries' bytes for an ordered list.
  VariableIndex Variable = 0;
  size_t Offset = 0;
  size_t Width = 0;

  // Empty when the question declares none.
  ByteVector StandardDefault;
  ByteVector ManufacturingDefault;
  std::vector<QuestionDefault> Defaults;

  // Null for the two checks, CONTROL_TYPE_INCONSISTENT_IF and CONTROL_TYPE_NO_SUBMIT_IF.
  IfrOp Opcode;
  // Those around the control, outermost first. A check's own opcode comes last.
  std::vector<IfrOp> Conditions;
  // Owns the bytes of both.
  std::shared_ptr<const Buffer> Package;

  std::optional<RepeatedRow> Row;
  // In place of the opcode's options, for lists that exist only at run time.
  std::optional<std::vector<QuestionOption>> GeneratedOptions;

  bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
  bool IsInteractive() const { return Has(CONTROL_FLAG_INTERACTIVE); }
  bool IsCheck() const { return Type == CONTROL_TYPE_INCONSISTENT_IF || Type == CONTROL_TYPE_NO_SUBMIT_IF; }
  // In fifths of a second; 0 for never.
  uint8_t RefreshInterval() const { return static_cast<uint8_t>(Flags >> kControlRefreshShift); }
};

// One form.
struct PAGE_INFO {
  // Null for the root page, and while the form's formset is absent.
  EFI_HII_HANDLE HiiHandle = nullptr;
  uint16_t FormsetIndex = 0;
  EFI_FORM_ID FormId = 0;
  EFI_STRING_ID TitleLineId = 0;
  EFI_STRING_ID TitleId = 0;
  uint16_t PageId = 0;
  uint16_t ParentPageId = 0;
  uint32_t Flags = 0;
  // In the order of their opcodes.
  std::vector<CONTROL_INFO*> Controls;

  // The first question of each id.
  std::map<EFI_QUESTION_ID, CONTROL_INFO*> Questions;
  // The records of controls that have gone, for when they come back.
  std::vector<CONTROL_INFO*> Retired;

  bool IsLive() const { return HiiHandle != nullptr; }
  bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
};

inline constexpr size_t kStoredNameSize = sizeof(STORED_VARIABLE_INFO::Name);

// One variable store. Each question of a name/value store has a record of its own.
struct VARIABLE_INFO {
  EFI_GUID Guid{};
  std::u16string Name;
  uint32_t Attributes = 0;
  uint32_t VarStoreId = 0;
  uint32_t Flags = 0;
  EFI_STRING_ID NameId = 0;
  // Of the formset that owns it; null until one does.
  EFI_HII_HANDLE HiiHandle = nullptr;
  size_t Size = 0;
  // What the driver calls the store in configuration strings, when that is not the name in its forms.
  std::u16string ConfigName;
  // The user, rather than a driver or a load of defaults, has written to it since the cache was loaded.
  bool Edited = false;
  // The bytes that the user has written, one flag a byte; shorter than the value when the rest is untouched.
  ByteVector EditedBytes;
  // Its driver could not hand its value over. The cache holds no setting of it, so it is never written.
  bool Unreadable = false;

  bool Has(uint32_t flag) const { return (Flags & flag) != 0; }
  // The room for a formset's questions without storage.
  bool IsPrivate() const { return Has(VARIABLE_FLAG_CACHE_ONLY) && Name.empty(); }
  // The name as records hold it: cut to fit and terminated.
  std::array<uint8_t, kStoredNameSize> StoredName() const;
};

// Indexed by page id, variable index and a page's formset index.
extern std::deque<PAGE_INFO> gPageTable;
extern std::deque<VARIABLE_INFO> gVariableTable;
extern std::vector<FORMSET_GUID_ENTRY> gFormsetGuidTable;

// Its controls are the tabs: one for each main page and each parsed formset.
inline constexpr uint16_t kRootPageId = 0;

// These give null when there is no such record.
PAGE_INFO* GetPageInfo(size_t page_id);
VARIABLE_INFO* GetVariableInfo(VariableIndex index);
// Null for a page that is not live, too.
CONTROL_INFO* GetPageControl(size_t page_id, size_t control_index);
// The first live page of that form, or of that formset.
PAGE_INFO* FindPageByFormsetAndForm(const EFI_GUID& formset, EFI_FORM_ID form_id);
PAGE_INFO* FindPageByHandleAndForm(EFI_HII_HANDLE handle, EFI_FORM_ID form_id);
PAGE_INFO* FindFirstPageOfFormset(const EFI_GUID& formset);
// On the page, else on any page of the same package list.
CONTROL_INFO* FindQuestion(EFI_QUESTION_ID question_id, size_t page_id);

bool IsModalPage(size_t page_id);
EFI_GUID GetFormsetGuid(const PAGE_INFO& page);
std::optional<size_t> FindControlIndexByQuestionId(size_t page_id, EFI_QUESTION_ID question_id);

std::optional<VariableIndex> FindVariable(const EFI_GUID& guid, std::u16string_view name);
std::optional<VariableIndex> FindVariableByStoreAndHandle(EFI_VARSTORE_ID store_id, EFI_HII_HANDLE handle);
// The store kResetNoticeVarStoreId.
std::optional<VariableIndex> FindVariableByVarStoreId();

// Appends the control to the page, in the record that it had there before if there is one.
CONTROL_INFO& AppendControlInfo(PAGE_INFO& page, CONTROL_INFO control);
// The page's form has gone: it is no longer live, and its controls are emptied.
void RetirePage(PAGE_INFO& page);
void ClearSetupTables();

// Gives `visit` every control of every live page.
template <typename Visit>
void ForEachControl(Visit visit) {
  // By index, because `visit` may call a driver.
  for (size_t page = 0; page < gPageTable.size(); ++page) {
    for (size_t i = 0; CONTROL_INFO* control = GetPageControl(page, i); ++i) visit(*control);
  }
}
