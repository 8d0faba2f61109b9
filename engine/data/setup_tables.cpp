#include "engine/data/setup_tables.h"

#include "engine/ifr/ifr_fields.h"

std::deque<PAGE_INFO> gPageTable;
std::deque<VARIABLE_INFO> gVariableTable;
std::vector<FORMSET_GUID_ENTRY> gFormsetGuidTable;

namespace {

// The records that the pages point at.
std::deque<CONTROL_INFO> gControlData;

template <typename Matches>
PAGE_INFO* FindLivePage(Matches matches) {
  for (PAGE_INFO& page : gPageTable) {
    if (page.IsLive() && matches(page)) return &page;
  }
  return nullptr;
}

template <typename Matches>
std::optional<VariableIndex> FindVariableIndex(Matches matches) {
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index) {
    if (matches(gVariableTable[index])) return index;
  }
  return std::nullopt;
}

CONTROL_INFO* FindQuestionOnPage(const PAGE_INFO& page, EFI_QUESTION_ID question_id) {
  const auto found = page.Questions.find(question_id);
  return found != page.Questions.end() ? found->second : nullptr;
}

CONTROL_INFO& TakeRecordFor(PAGE_INFO& page, const CONTROL_INFO& control) {
  const auto retired = std::ranges::find_if(page.Retired, [&control](const CONTROL_INFO* old) {
    return old->Type == control.Type && old->QuestionId == control.QuestionId;
  });
  if (retired == page.Retired.end()) return gControlData.emplace_back();
  CONTROL_INFO& record = **retired;
  page.Retired.erase(retired);
  return record;
}

}  // namespace

std::array<uint8_t, kStoredNameSize> VARIABLE_INFO::StoredName() const {
  std::array<uint8_t, kStoredNameSize> stored{};
  CopyBytes(MutableByteSpan(stored).first(kStoredNameSize - sizeof(char16_t)), BytesOfElements(Name));
  return stored;
}

PAGE_INFO* GetPageInfo(size_t page_id) {
  return page_id < gPageTable.size() ? &gPageTable[page_id] : nullptr;
}

VARIABLE_INFO* GetVariableInfo(VariableIndex index) {
  return index < gVariableTable.size() ? &gVariableTable[index] : nullptr;
}

CONTROL_INFO* GetPageControl(size_t page_id, size_t control_index) {
  const PAGE_INFO* page = GetPageInfo(page_id);
  if (page == nullptr || !page->IsLive() || control_index >= page->Controls.size()) return nullptr;
  return page->Controls[control_index];
}

PAGE_INFO* FindPageByFormsetAndForm(const EFI_GUID& formset, EFI_FORM_ID form_id) {
  return FindLivePage(
      [&](const PAGE_INFO& page) { return page.FormId == form_id && GetFormsetGuid(page) == formset; });
}

PAGE_INFO* FindPageByHandleAndForm(EFI_HII_HANDLE handle, EFI_FORM_ID form_id) {
  return FindLivePage(
      [&](const PAGE_INFO& page) { return page.FormId == form_id && page.HiiHandle == handle; });
}

PAGE_INFO* FindFirstPageOfFormset(const EFI_GUID& formset) {
  return FindLivePage([&](const PAGE_INFO& page) { return GetFormsetGuid(page) == formset; });
}

CONTROL_INFO* FindQuestion(EFI_QUESTION_ID question_id, size_t page_id) {
  const PAGE_INFO* own = GetPageInfo(page_id);
  if (own == nullptr) return nullptr;
  CONTROL_INFO* question = FindQuestionOnPage(*own, question_id);
  for (auto page = gPageTable.begin(); question == nullptr && page != gPageTable.end(); ++page) {
    if (page->HiiHandle == own->HiiHandle) question = FindQuestionOnPage(*page, question_id);
  }
  return question;
}

bool IsModalPage(size_t page_id) {
  const PAGE_INFO* page = GetPageInfo(page_id);
  return page != nullptr && page->Has(PAGE_FLAG_MODAL);
}

EFI_GUID GetFormsetGuid(const PAGE_INFO& page) {
  return page.FormsetIndex < gFormsetGuidTable.size() ? gFormsetGuidTable[page.FormsetIndex].Guid
                                                      : EFI_GUID{};
}

std::optional<size_t> FindControlIndexByQuestionId(size_t page_id, EFI_QUESTION_ID question_id) {
  for (size_t i = 0; const CONTROL_INFO* control = GetPageControl(page_id, i); ++i) {
    if (GetQuestionHeader(control->Opcode).QuestionId == question_id) return i;
  }
  return std::nullopt;
}

std::optional<VariableIndex> FindVariable(const EFI_GUID& guid, std::u16string_view name) {
  return FindVariableIndex(
      [&](const VARIABLE_INFO& variable) { return variable.Guid == guid && variable.Name == name; });
}

std::optional<VariableIndex> FindVariableByStoreAndHandle(EFI_VARSTORE_ID store_id, EFI_HII_HANDLE handle) {
  return FindVariableIndex([&](const VARIABLE_INFO& variable) {
    return variable.VarStoreId == store_id && variable.HiiHandle == handle;
  });
}

std::optional<VariableIndex> FindVariableByVarStoreId() {
  return FindVariableIndex(
      [](const VARIABLE_INFO& variable) { return variable.VarStoreId == kResetNoticeVarStoreId; });
}

CONTROL_INFO& AppendControlInfo(PAGE_INFO& page, CONTROL_INFO control) {
  CONTROL_INFO& record = TakeRecordFor(page, control);
  // Only the setup data knows who may use a control, and replacing the forms must not unlock it.
  control.Flags |= record.Flags & CONTROL_ACCESS_MASK;
  control.PageId = page.PageId;
  record = std::move(control);
  page.Controls.push_back(&record);
  if (IsQuestion(record.Opcode)) page.Questions.emplace(record.QuestionId, &record);
  return record;
}

void RetirePage(PAGE_INFO& page) {
  for (CONTROL_INFO* control : page.Controls) {
    *control = {.Type = control->Type,
                .Flags = control->Flags & CONTROL_ACCESS_MASK,
                .PageId = control->PageId,
                .Key = control->Key,
                .QuestionId = control->QuestionId};
  }
  page.Retired.insert(page.Retired.begin(), page.Controls.begin(), page.Controls.end());
  page.Controls.clear();
  page.Questions.clear();
  page.HiiHandle = nullptr;
}

void ClearSetupTables() {
  gPageTable.clear();
  gControlData.clear();
  gVariableTable.clear();
  gFormsetGuidTable = std::vector<FORMSET_GUID_ENTRY>();
}
