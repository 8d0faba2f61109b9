/*
 * Turns the opcodes of one formset into variables, pages and control records. ParseFormset
 * collects the forms and stores first and checks them before it makes a page; then it builds each
 * form's controls, links the pages and gives the first one a tab in the root page. Pages retired
 * earlier are taken up again for the same form, so page ids held elsewhere remain good. The scope
 * tracker must be passed each opcode in order, after the opcode itself has been dealt with.
 */
#include "engine/forms/formset_parser.h"

#include "engine/data/setup_data.h"
#include "engine/forms/control_reader.h"
#include "engine/forms/form_links.h"
#include "engine/forms/notices.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/var_stores.h"
#include "engine/front_end.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/ifr/scope_tracker.h"
#include "generated/strings.h"
#include "platform/support/variables.h"
#include "platform/uefi/form_browser2.h"

namespace {

constexpr size_t kSupportedControls = 65533;
constexpr char16_t kSetupVariableName[] = u"Setup";
constexpr EFI_GUID kStandardFormMethod = "3BD2F4EC-E524-46E4-A9D8-510117425562"_guid;

// These follow the form id of a FORM_MAP.
struct [[gnu::packed]] FORM_MAP_METHOD {
  EFI_STRING_ID Title;
  EFI_GUID Identifier;
};

constexpr size_t kFormMapMethodsOffset = sizeof(EFI_IFR_OP_HEADER) + sizeof(EFI_FORM_ID);

struct Form {
  IfrOp Opcode;
  // Those that stand around the whole form.
  std::vector<IfrOp> Conditions;
};

EFI_GUID GetFirstClassGuid(IfrOp formset) {
  // The low two bits of the flags count the class GUIDs behind the fixed part of the opcode. A
  // count of 0 gives the zero GUID.
  constexpr uint8_t kClassCountMask = 0x03;
  const bool declared = (formset.As<EFI_IFR_FORM_SET>().Flags & kClassCountMask) != 0;
  return declared ? formset.As<EFI_GUID>(sizeof(EFI_IFR_FORM_SET)) : EFI_GUID{};
}

bool IsDriverHealth(const FORMSET_INFO& formset) {
  return formset.Identity.Guid == kDriverHealthFormsetGuid ||
         GetFirstClassGuid(formset.FormsetOp()) == kDriverHealthFormsetGuid;
}

void AddSetupVariable(const EFI_GUID& guid) {
  // Either spelling counts as present, so a GUID does not get a second entry.
  if (FindVariable(guid, kSetupVariableName) || FindVariable(guid, u"setup")) return;
  AppendVariableInfo({.Guid = guid, .Name = kSetupVariableName, .Attributes = kVariableStoredRuntime});
}

uint16_t FindOrAddFormsetGuid(const FORMSET_GUID_ENTRY& identity) {
  // When nothing matches, the index equals the table's size, which is just where push_back puts
  // the new entry.
  const size_t index = std::ranges::find(gFormsetGuidTable, identity) - gFormsetGuidTable.begin();
  if (index == gFormsetGuidTable.size()) gFormsetGuidTable.push_back(identity);
  return static_cast<uint16_t>(index);
}

// Also gives the map the stores that are declared on the way.
std::vector<Form> CollectForms(IfrOp formset, VarStoreMap& stores) {
  std::vector<Form> forms;
  ScopeTracker scopes;
  for (const IfrOp op : formset.Scope()) {
    stores.AddVarStore(op);
    // Taken before the form is passed, so these are the conditions around it and none from inside
    // it.
    if (op.Is(EFI_IFR_FORM_OP) || op.Is(EFI_IFR_FORM_MAP_OP)) forms.push_back({op, scopes.Conditions()});
    scopes.Pass(op);
  }
  return forms;
}

// ParseFormset turns such a formset down as a whole, because ChooseMapMethod reads a first method
// without checking.
bool IsMapWithoutMethod(const Form& form) {
  return form.Opcode.Is(EFI_IFR_FORM_MAP_OP) &&
         form.Opcode.From(kFormMapMethodsOffset).size() < sizeof(FORM_MAP_METHOD);
}

void ChooseMapMethod(PAGE_INFO& page, IfrOp map) {
  ByteReader methods(map.From(kFormMapMethodsOffset));
  // The first method's title serves unless the standard method is found further on.
  page.TitleId = methods.Peek<FORM_MAP_METHOD>().Title;
  while (!methods.AtEnd()) {
    const auto method = methods.Read<FORM_MAP_METHOD>();
    if (method.Identifier != kStandardFormMethod) continue;
    page.TitleId = method.Title;
    page.Flags |= PAGE_FLAG_STANDARD_MAP;
    return;
  }
}

// A retired page of the same formset and form is used again with its id. The root page is never
// taken.
PAGE_INFO& FindOrAddPage(const EFI_GUID& formset, EFI_FORM_ID form_id) {
  for (PAGE_INFO& page : gPageTable) {
    if (page.PageId != kRootPageId && !page.IsLive() && page.FormId == form_id &&
        GetFormsetGuid(page) == formset) {
      return page;
    }
  }
  // The size is read before the page goes in, so in a table of 4 pages the new one gets id 4, its
  // own index.
  return gPageTable.emplace_back(
      PAGE_INFO{.FormId = form_id, .PageId = static_cast<uint16_t>(gPageTable.size())});
}

PAGE_INFO& StartPage(const FORMSET_INFO& formset, IfrOp form) {
  PAGE_INFO& page = FindOrAddPage(formset.Identity.Guid, form.Operand<EFI_FORM_ID>());
  page.HiiHandle = formset.HiiHandle;
  page.FormsetIndex = FindOrAddFormsetGuid(formset.Identity);
  // A page used again still carries its earlier title and flags, so these are set afresh.
  page.TitleLineId = 0;
  page.TitleId = GetTitleStringId(form);
  page.Flags = 0;
  if (form.Is(EFI_IFR_FORM_MAP_OP)) ChooseMapMethod(page, form);
  return page;
}

bool HasStoreExpressions(IfrOp question) {
  return question.FindInScope(EFI_IFR_READ_OP) || question.FindInScope(EFI_IFR_WRITE_OP) ||
         question.FindInScope(EFI_IFR_MAP_OP);
}

// Inside a question only its checks are controls. In the form itself two marks make records of no type.
bool MakesControl(IfrOp op, bool inside_control) {
  if (inside_control) return IsCheck(op);
  return GetControlType(op) != CONTROL_TYPE_NONE || op.Is(EFI_IFR_MODAL_TAG_OP) || op.Is(EFI_IFR_LOCKED_OP);
}

void BuildFormControls(const FORMSET_INFO& formset, const Form& form, VarStoreMap& stores, PAGE_INFO& page) {
  ScopeTracker scopes(form.Conditions);
  uint16_t key = 0;
  uint32_t form_flags = 0;
  // The depth at which the control that is being passed stands.
  std::optional<size_t> control_depth;
  for (const IfrOp op : form.Opcode.Scope()) {
    // Counts every opcode, not only those that become controls, so keys rise through the form with
    // gaps.
    ++key;
    // A question at depth 1 has its contents at depth 2. Once the depth is back at 1, the next
    // opcode is a neighbour and may be a question itself.
    if (control_depth && scopes.Depth() <= *control_depth) control_depth.reset();
    if (MakesControl(op, control_depth.has_value())) {
      if (op.Is(EFI_IFR_MODAL_TAG_OP)) page.Flags |= PAGE_FLAG_MODAL;
      // The flag is added to this record and to those that follow it in the form.
      if (op.Is(EFI_IFR_LOCKED_OP)) form_flags |= CONTROL_FLAG_READ_ONLY;
      // A check inside a question gets no conditions of its own; they are on the question's
      // record.
      CONTROL_INFO control =
          ReadQuestionDetails(formset, op, control_depth ? std::vector<IfrOp>() : scopes.Conditions());
      control.Key = key;
      control.Flags |= form_flags;
      if (IsQuestion(op)) stores.MapVarStoreId(control);
      if (page.Has(PAGE_FLAG_STANDARD_MAP) && HasStoreExpressions(op))
        control.Flags |= CONTROL_FLAG_STORE_EXPRESSIONS;
      // The event needs the record that now lives in the page, since the local one has been moved
      // from.
      CreateRefreshEvent(AppendControlInfo(page, std::move(control)));
      // A subtitle may enclose whole questions, so it does not count as a control being passed.
      // Checks leave the depth of their question as it is.
      if (!control_depth && !op.Is(EFI_IFR_SUBTITLE_OP)) control_depth = scopes.Depth();
    }
    scopes.Pass(op);
  }
  if (page.Controls.size() > kSupportedControls) ShowFatalSetupError(STR_TOO_MANY_CONTROLS);
}

// The first form of a formset that the build did not know.
bool IsSent(const FORMSET_INFO& formset) {
  return std::ranges::count(gSentFormsets, formset.HiiHandle) != 0;
}

// Decides how the first page is listed. A sent formset is unlisted beneath the driver page. During
// a send form request, the formset asked for stays listed, or every ordinary one if none was
// named. Otherwise the page is unlisted, and an ordinary formset is marked as a driver's form.
void MarkTopPage(const FORMSET_INFO& formset, PAGE_INFO& page) {
  const bool is_ordinary = !IsDriverHealth(formset) && formset.Identity.Guid != kUserCredentialFormsetGuid;
  page.TitleId = GetTitleStringId(formset.FormsetOp());
  if (IsSent(formset)) {
    // Going back from it leaves it.
    page.Flags |= PAGE_FLAG_UNLISTED;
    page.ParentPageId = gDriverFormsParentPage;
    return;
  }
  if (gSendFormRequest) {
    const auto& wanted = gSendFormRequest->FormsetGuid;
    if (!(wanted ? *wanted == formset.Identity.Guid : is_ordinary)) page.Flags |= PAGE_FLAG_UNLISTED;
    return;
  }
  page.Flags |= PAGE_FLAG_UNLISTED;
  if (!is_ordinary) return;
  page.Flags |= PAGE_FLAG_DRIVER_FORM;
  page.ParentPageId = gDriverFormsParentPage;
}

}  // namespace

EFI_STATUS ParseFormset(FORMSET_INFO& formset) {
  // Set before the checks, so it holds for a formset that is turned down as well.
  formset.Parsed = true;
  const EFI_GUID class_guid = GetFirstClassGuid(formset.FormsetOp());
  if (class_guid != EFI_HII_PLATFORM_SETUP_FORMSET_GUID && class_guid != kDriverHealthFormsetGuid &&
      !IsSent(formset))
    return EFI_ABORTED;

  AddSetupVariable(formset.Identity.Guid);
  VarStoreMap stores(formset);
  const std::vector<Form> forms = CollectForms(formset.FormsetOp(), stores);
  if (forms.empty() || std::ranges::any_of(forms, IsMapWithoutMethod)) return EFI_INVALID_PARAMETER;
  // Page ids must stay below kNoPage. The sum counts every form as a new page, even where a
  // retired one will be used again.
  if (gPageTable.size() + forms.size() > kNoPage) return EFI_OUT_OF_RESOURCES;

  std::vector<PAGE_INFO*> pages;
  for (const Form& form : forms) {
    // The pointers are held while later forms add pages, so the page table must not move its
    // elements as it grows.
    pages.push_back(&StartPage(formset, form.Opcode));
    BuildFormControls(formset, form, stores, *pages.back());
  }
  // Waits until all pages exist, because a form may refer to one that comes later.
  BuildFormMap(pages);
  // Comes after BuildFormMap, which would reset the parent chosen here, and before AddRootTab,
  // which copies the title chosen here.
  if (!IsBuildTimeFormset(formset.Identity.Guid)) MarkTopPage(formset, *pages.front());
  AddRootTab(*pages.front());
  // A driver health formset has its pages by now, yet reports EFI_ABORTED, so AddDynamicFormset
  // does not count it.
  return IsDriverHealth(formset) && !gSendFormRequest ? EFI_ABORTED : EFI_SUCCESS;
}

void AddRootTab(const PAGE_INFO& page) {
  PAGE_INFO& root = gPageTable[kRootPageId];
  const auto existing = std::ranges::find_if(root.Controls, [&page](const CONTROL_INFO* tab) {
    return tab->Has(CONTROL_FLAG_VALID) && tab->TargetPageId == page.PageId;
  });
  // A tab that already leads to the page is overwritten whole, which also gives back the handle
  // that RemoveDynamicFormset took from it.
  CONTROL_INFO& tab = existing != root.Controls.end() ? **existing : AppendControlInfo(root, {});
  tab = {.HiiHandle = page.HiiHandle,
         .Type = CONTROL_TYPE_REF,
         .Flags = CONTROL_FLAG_VALID,
         .PromptId = page.TitleId,
         .TargetPageId = page.PageId};
}
