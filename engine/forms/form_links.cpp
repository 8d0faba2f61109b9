/*
 * Finds the page that each reference opens and the parent that each page goes back to.
 * BuildFormMap works first, within one formset, and gives provisional targets; ResolveRefTargets
 * then replaces those that name another formset, a device or a target held in the reference's
 * value. Parents must form a tree that ends at the root page, and LeadsUpTo is the test that keeps
 * circles out of it.
 */
#include "engine/forms/form_links.h"

#include "engine/forms/formsets.h"
#include "engine/library/hii_strings.h"

namespace {

// A reference too short for a form id has its target in its value.
bool IsDynamicRef(IfrOp op) {
  return op.Length() < offsetof(EFI_IFR_REF, QuestionId);
}

EFI_HII_REF GetRefTarget(const CONTROL_INFO& ref) {
  if (IsDynamicRef(ref.Opcode)) return ByteReader(ref.StandardDefault).Read<EFI_HII_REF>();
  const auto op = ref.Opcode.As<EFI_IFR_REF>();
  return {op.QuestionId, op.FormId, op.FormSetId, op.DevicePath};
}

// Whether the walk up from `page` meets `ancestor`, or never ends.
bool LeadsUpTo(const PAGE_INFO* page, const PAGE_INFO* ancestor) {
  for (size_t steps = 0; page != nullptr && page->PageId != kRootPageId; ++steps) {
    // A walk of more steps than there are pages must have met some page twice, so it would go
    // round forever.
    if (page == ancestor || steps > gPageTable.size()) return true;
    page = GetPageInfo(page->ParentPageId);
  }
  return false;
}

void LinkWithinFormset(CONTROL_INFO& ref, const PAGE_INFO& page, std::span<PAGE_INFO* const> pages) {
  const EFI_HII_REF wanted = GetRefTarget(ref);
  const EFI_FORM_ID form_id = wanted.FormId;
  // Such a reference stays on its own page, until ResolveRefTarget finds something better.
  if (form_id == 0 || IsDynamicRef(ref.Opcode)) {
    ref.TargetPageId = page.PageId;
    return;
  }
  const auto found = std::ranges::find(pages, form_id, &PAGE_INFO::FormId);
  ref.TargetPageId = found != pages.end() ? (*found)->PageId : kRootPageId;
  const bool leaves_formset = wanted.FormSetGuid != EFI_GUID{} && wanted.FormSetGuid != GetFormsetGuid(page);
  // The first page keeps its place, and a reference to its own page or out of the formset moves
  // nothing. If several pages refer to one form, the last in form order becomes its parent.
  if (found != pages.end() && found != pages.begin() && *found != &page && !leaves_formset) {
    (*found)->ParentPageId = page.PageId;
  }
}

PAGE_INFO* FindPageByDevicePath(std::u16string_view path, EFI_FORM_ID form_id) {
  for (const FORMSET_INFO& formset : gFormsetList) {
    if (!formset.Package || !PackageListHasDevicePath(formset.HiiHandle, path)) continue;
    if (PAGE_INFO* page = FindPageByHandleAndForm(formset.HiiHandle, form_id)) return page;
    // The device is right but lacks the wanted form, so its first page has to do.
    const auto first = std::ranges::find(gPageTable, formset.HiiHandle, &PAGE_INFO::HiiHandle);
    if (first != gPageTable.end()) return &*first;
  }
  return nullptr;
}

void ResolveByValueOrDevice(CONTROL_INFO& ref, const EFI_HII_REF& wanted) {
  const PAGE_INFO* target =
      wanted.DevicePath != 0 ? FindPageByDevicePath(GetText(ref.HiiHandle, wanted.DevicePath), wanted.FormId)
                             : FindPageByFormsetAndForm(wanted.FormSetGuid, wanted.FormId);
  const bool has_question =
      target != nullptr && FindControlIndexByQuestionId(target->PageId, wanted.QuestionId);
  // A target that cannot be found leaves the reference on its own page. The question id is kept
  // only if the target page really has that question.
  ref.TargetPageId = target != nullptr ? target->PageId : ref.PageId;
  ref.TargetQuestionId = has_question ? wanted.QuestionId : 0;
}

void ResolveByFormset(CONTROL_INFO& ref, const EFI_HII_REF& wanted) {
  // Reads the page without a null test, so the control must belong to a page in the table.
  const PAGE_INFO* page = GetPageInfo(ref.PageId);
  // Each of several devices may publish a formset of the same GUID.
  const bool is_own_formset = wanted.FormSetGuid == GetFormsetGuid(*page);
  PAGE_INFO* target = is_own_formset ? nullptr : FindPageByFormsetAndForm(wanted.FormSetGuid, wanted.FormId);
  // A page above the referring one is not moved beneath it, since that would close a circle.
  if (target != nullptr && !LeadsUpTo(page, target)) target->ParentPageId = page->PageId;
  // Falls back on a form of the reference's own package list. If that fails too, the target from
  // LinkWithinFormset stands.
  if (target == nullptr) target = FindPageByHandleAndForm(ref.HiiHandle, wanted.FormId);
  if (target != nullptr) ref.TargetPageId = target->PageId;
}

void ResolveRefTarget(CONTROL_INFO& ref) {
  if (!ref.Opcode.Is(EFI_IFR_REF_OP)) return;
  const EFI_HII_REF wanted = GetRefTarget(ref);
  // A device path takes precedence over a formset GUID. A reference with neither, and with its
  // target in the opcode, is already complete.
  if (IsDynamicRef(ref.Opcode) || wanted.DevicePath != 0) {
    ResolveByValueOrDevice(ref, wanted);
  } else if (wanted.FormSetGuid != EFI_GUID{}) {
    ResolveByFormset(ref, wanted);
  }
}

}  // namespace

// Needs at least one page. All pages start beneath the first, and references then move them
// deeper.
void BuildFormMap(std::span<PAGE_INFO* const> pages) {
  const uint16_t first = pages.front()->PageId;
  for (PAGE_INFO* page : pages) page->ParentPageId = page->PageId == first ? kRootPageId : first;
  for (const PAGE_INFO* page : pages) {
    for (CONTROL_INFO* control : page->Controls) {
      if (control->Type == CONTROL_TYPE_REF) LinkWithinFormset(*control, *page, pages);
    }
  }
  for (PAGE_INFO* page : pages) {
    // If A and B refer to each other, each is the other's parent after the loop above. A comes
    // first and goes back beneath the first page; the walk up from B then ends at the root, so B
    // stays beneath A.
    if (LeadsUpTo(GetPageInfo(page->ParentPageId), page)) page->ParentPageId = first;
  }
}

void ResolveRefTargets() {
  ForEachControl(ResolveRefTarget);
}
