#include "engine/forms/build_time_pages.h"

#include "engine/data/setup_data.h"
#include "engine/forms/control_reader.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/table_build.h"
#include "engine/forms/var_stores.h"
#include "engine/ifr/scope_tracker.h"

namespace {

// Those still open on reaching `op` from the outermost one.
std::vector<IfrOp> FindEnclosingConditions(IfrOp outermost, IfrOp op) {
  ScopeTracker scopes;
  for (IfrOp passed = outermost; passed && passed != op; passed = passed.Next()) scopes.Pass(passed);
  return scopes.Conditions();
}

void AssignVariable(FORMSET_INFO& formset, CONTROL_INFO& question, VariableIndex stored_index) {
  VARIABLE_INFO* variable = GetVariableInfo(stored_index);
  if (variable == nullptr || GetQuestionHeader(question.Opcode).VarStoreId == 0)
    return GivePrivateStorage(formset, question);
  question.Variable = stored_index;
  if (variable->HiiHandle == nullptr) variable->HiiHandle = formset.HiiHandle;
  if (variable->Has(VARIABLE_FLAG_NAME_VALUE)) question.Offset = 0;
}

// The record says what only the build knows; widths, defaults and texts are in the opcode.
CONTROL_INFO AdoptControl(FORMSET_INFO& formset, const STORED_CONTROL_INFO& stored) {
  const IfrOp condition =
      stored.ConditionOffset != 0 ? formset.OpAt(stored.OpcodeOffset + stored.ConditionOffset) : IfrOp();
  const IfrOp op = stored.OpcodeOffset != 0 ? formset.OpAt(stored.OpcodeOffset) : condition;
  CONTROL_INFO control = ReadQuestionDetails(
      formset, op, op.Is(EFI_IFR_RULE_OP) ? std::vector<IfrOp>() : FindEnclosingConditions(condition, op));
  control.Flags |= stored.Flags;
  control.Key = stored.Key;
  control.SecondKey = stored.SecondKey;
  control.TargetPageId = stored.TargetPageId;
  if (IsQuestion(op)) AssignVariable(formset, control, stored.VariableIndex);
  return control;
}

bool HasForm(const FORMSET_INFO& formset, EFI_FORM_ID form_id) {
  for (const IfrOp op : formset.FormsetOp().Scope()) {
    if ((op.Is(EFI_IFR_FORM_OP) || op.Is(EFI_IFR_FORM_MAP_OP)) && op.Operand<EFI_FORM_ID>() == form_id)
      return true;
  }
  return false;
}

// A form id tells apart two package lists with one identity; with a single one, its length is check enough.
FORMSET_INFO* FindFormsetOfForm(const FORMSET_GUID_ENTRY& identity, EFI_FORM_ID form_id) {
  const bool is_unique = std::ranges::count(gFormsetList, identity, &FORMSET_INFO::Identity) == 1;
  for (FORMSET_INFO& formset : gFormsetList) {
    if (formset.Identity == identity && (is_unique || HasForm(formset, form_id))) return &formset;
  }
  return nullptr;
}

void AdoptPage(const BuildTimePage& stored, PAGE_INFO& page) {
  if (stored.Record.FormsetIndex >= gSetupData.Formsets.size()) return;
  const BuildTimeFormset& known = gSetupData.Formsets[stored.Record.FormsetIndex];
  FORMSET_INFO* formset = FindFormsetOfForm(known.Identity, page.FormId);
  if (formset == nullptr) return;
  if (known.PackageLength && *known.PackageLength != formset->Package->size()) {
    if (!formset->Parsed) ParseFormset(*formset);
    return;
  }
  formset->Parsed = true;
  page.HiiHandle = formset->HiiHandle;
  for (const STORED_CONTROL_INFO& control : stored.Controls) {
    CreateRefreshEvent(AppendControlInfo(page, AdoptControl(*formset, control)));
  }
}

// The stored ones lead to the formsets' top pages. They are not valid: the tabs take their place.
void AdoptRootControls(const BuildTimePage& stored) {
  for (const STORED_CONTROL_INFO& record : stored.Controls) {
    CONTROL_INFO control{.Type = record.Type,
                         .Flags = record.Flags & ~CONTROL_FLAG_VALID,
                         .TargetPageId = record.TargetPageId};
    const PAGE_INFO* target = GetPageInfo(control.TargetPageId);
    if (const auto title = target != nullptr ? GetFormsetTitleByHandle(target->HiiHandle) : std::nullopt) {
      control.HiiHandle = target->HiiHandle;
      control.PromptId = title->TitleId;
      control.HelpId = title->HelpId;
    }
    AppendControlInfo(gPageTable[kRootPageId], std::move(control));
  }
}

}  // namespace

void AdoptBuildTimePages() {
  const std::vector<BuildTimePage>& stored = gSetupData.Pages;
  if (stored.empty()) return;
  for (size_t id = kRootPageId + 1; id < stored.size(); ++id) AdoptPage(stored[id], gPageTable[id]);
  AdoptRootControls(stored[kRootPageId]);
  for (const PAGE_INFO& page : gPageTable) {
    const auto matches = [&page](const ROOT_PAGE_ENTRY& entry) { return entry.Matches(page); };
    if (page.IsLive() && std::ranges::any_of(gRootPageTable, matches)) AddRootTab(page);
  }
}
