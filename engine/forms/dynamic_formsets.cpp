/*
 * Keeps the page table, the variable caches and the front end in step with the forms packages of
 * the HII database. The notification callbacks queue one note per package list; a later pass takes
 * the notes, and ApplyNote retires the old pages, parses the new forms, fills the caches and
 * rebuilds the nodes, in that order. Callbacks and passes share the queue, which is why both touch
 * it at TPL_NOTIFY. gLostForm carries the user's place from a withdrawal to the return of the
 * form.
 */
#include "engine/forms/dynamic_formsets.h"

#include "engine/forms/driver_values.h"

#include "engine/data/setup_data.h"
#include "engine/forms/form_links.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/refresh_events.h"
#include "engine/front_end.h"
#include "engine/library/hii.h"
#include "engine/library/string_index.h"
#include "engine/text_browser/browser_state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/variable_storage.h"
#include "platform/support/event.h"
#include "platform/support/scope.h"
#include "platform/uefi/hii_database.h"

namespace {

// One for each package list, however much has happened to it: what counts is the forms that it has by the
// time the note is read.
struct PackageNote {
  EFI_HII_HANDLE HiiHandle;
  bool IsNewList;
};

// The form that the user was on when it was withdrawn.
struct LostForm {
  EFI_HII_HANDLE HiiHandle;
  EFI_FORM_ID FormId;
};

// Also tells CommitTableChanges whether notifications are in use at all: it refuses while this is
// empty.
std::vector<EFI_HANDLE> gRegistrations;
std::vector<PackageNote> gPackageNotifyQueue;
std::optional<LostForm> gLostForm;
// Keeps one pass from starting inside another, which would change the tables under the first.
bool gApplyingNotifications = false;

EFI_STATUS OnFormsPackageNotify(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*,
                                EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE type) {
  const TplGuard guard(TPL_NOTIFY);
  auto note = std::ranges::find(gPackageNotifyQueue, handle, &PackageNote::HiiHandle);
  if (note == gPackageNotifyQueue.end()) note = gPackageNotifyQueue.insert(note, {handle, false});
  // Only ever set here, so a later add or remove notice for the same list does not hide that the
  // list is new.
  if (type == EFI_HII_DATABASE_NOTIFY_NEW_PACK) note->IsNewList = true;
  MarkStringsChanged(handle);
  return EFI_SUCCESS;
}

// A driver may give a list of forms strings of another language, or take some away, without touching its
// forms.
EFI_STATUS OnStringsPackageNotify(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*,
                                  EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE) {
  MarkStringsChanged(handle);
  return EFI_SUCCESS;
}

// Swapping the whole queue at TPL_NOTIFY keeps a notification from inserting into it halfway.
std::vector<PackageNote> TakeNotes() {
  const TplGuard guard(TPL_NOTIFY);
  return std::exchange(gPackageNotifyQueue, {});
}

// To the same form when it is back, else to the driver page.
void ReturnFromLostForm() {
  // Emptied before any page opens, so one loss leads to one return at most.
  const auto lost = std::exchange(gLostForm, std::nullopt);
  if (!lost || gFrontEnd == nullptr) return;
  const PAGE_INFO* page = FindPageByHandleAndForm(lost->HiiHandle, lost->FormId);
  const PAGE_INFO* current = GetPageInfo(gCurrentPageId);
  // A user who has reached another live page is left there. If the current page is retired, or is
  // the lost form itself come back, the page is opened.
  const bool has_moved_on = current != nullptr && current->IsLive() && current != page;
  if (!has_moved_on) gFrontEnd->OpenFormPage(page != nullptr ? page->PageId : gDriverFormsParentPage);
}

// Withdraws the pages but keeps the formset's own entry for a later package. For an entry that was
// just made it finds no pages and changes nothing that matters.
void RemoveDynamicFormset(FORMSET_INFO& formset) {
  CloseRefreshEventsOf(formset.HiiHandle);
  for (PAGE_INFO& page : gPageTable) {
    if (page.HiiHandle != formset.HiiHandle) continue;
    if (gFrontEnd != nullptr) gFrontEnd->HideFormPageNode(page);
    // Noted, like the hiding of the node above, while the page still stands as it was, before
    // RetirePage.
    if (page.PageId == gCurrentPageId) gLostForm = {page.HiiHandle, page.FormId};
    RetirePage(page);
  }
  // The tabs stay in the root page without a handle. When the same form returns, it gets its old
  // page id back and AddRootTab finds the tab by it.
  for (CONTROL_INFO* tab : gPageTable[kRootPageId].Controls) {
    if (tab->HiiHandle == formset.HiiHandle) tab->HiiHandle = nullptr;
  }
  formset.Package.reset();
  formset.Parsed = false;
  formset.Counted = false;
}

// Adds what `value` has behind the end of the entry.
void ExtendEntry(VariableCache& cache, VariableIndex index, ByteSpan value) {
  // With 8 bytes cached and a value of 12, bytes 8 to 11 are written at offset 8 and the first 8
  // stay. A value that is no longer than the entry changes nothing.
  const size_t end = cache[index].size();
  if (value.size() > end) cache.Write(index, end, value.subspan(end));
}

// Forms that replace others may declare a longer store. What was cached of it stays, with the user's changes.
void ReadGrownStores(EFI_HII_HANDLE handle, VariableIndex first_new) {
  // Entries from `first_new` on are left out, since GrowVariableCaches reads those whole.
  for (VariableIndex index = kFixedVariableCount; index < first_new; ++index) {
    const VARIABLE_INFO& variable = gVariableTable[index];
    // A private variable has no storage to read more from.
    if (variable.HiiHandle != handle || variable.IsPrivate() || variable.Size <= gVariableCache[index].size())
      continue;
    const Buffer value = GetVariableByIndex(index);
    for (VariableCache* cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache})
      ExtendEntry(*cache, index, value);
  }
}

// Reads the variables from `first_new` on, and enters the defaults of the package list's questions.
void GrowVariableCaches(EFI_HII_HANDLE handle, VariableIndex first_new) {
  ReadGrownStores(handle, first_new);
  std::vector<VariableIndex> unreadable;
  for (VariableIndex index = first_new; index < gVariableTable.size(); ++index) {
    const Buffer stored = GetVariableByIndex(index);
    if (stored.empty()) unreadable.push_back(index);
    // The defaults go into a store that storage lacks at its declared size.
    const ByteVector absent = stored.empty() ? AbsentStoreValue(index) : ByteVector();
    // `value` is only a view, so `stored` and `absent` must both outlive the three Replace calls
    // below.
    const ByteSpan value = stored.empty() ? ByteSpan(absent) : ByteSpan(stored);
    for (VariableCache* cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache})
      cache->Replace(index, value);
  }
  // This has to follow the loop above, which would otherwise overwrite the defaults with the raw
  // stored value.
  for (const PAGE_INFO& page : gPageTable) {
    if (page.HiiHandle == handle) ApplyPageControlDefaults(page, unreadable);
  }
}

void AddDynamicFormset(FORMSET_INFO& formset) {
  // Taken before parsing, which appends to the table. If it held 40 variables before and 43 after,
  // the indices 40 to 42 are the new ones.
  const auto first_new = static_cast<VariableIndex>(gVariableTable.size());
  {
    // Refresh events must not see the tables half made.
    const TplGuard guard(TPL_CALLBACK);
    const bool parsed = !EFI_ERROR(ParseFormset(formset));
    // A formset that the build knew is not counted, nor is one that the parser turned down.
    formset.Counted = parsed && !IsBuildTimeFormset(formset.Identity.Guid);
    // Pages that were there before may refer to this formset, so the references of all pages are
    // resolved again.
    ResolveRefTargets();
    // The caches must have an entry for each new variable before GrowVariableCaches indexes them.
    FitCachesToVariableTable();
  }
  GrowVariableCaches(formset.HiiHandle, first_new);
  // Questions without a store that these forms add start at their defaults.
  if (const auto index = formset.PrivateVariable)
    ExtendEntry(gVariableCache, *index, gStdDefaultsCache[*index]);
}

void ShowPagesOf(EFI_HII_HANDLE handle) {
  if (gFrontEnd == nullptr) return;
  // Existing nodes are bound anew before any are added for the pages of this list.
  gFrontEnd->RebindFormPageNodes();
  for (size_t id = 0; id < gPageTable.size(); ++id) {
    if (gPageTable[id].HiiHandle == handle) gFrontEnd->BuildFormPageNodes(id, id + 1);
  }
}

void ApplyNote(const PackageNote& note) {
  FORMSET_INFO* formset = FindFormset(note.HiiHandle);
  // A change to a list that setup does not know is ignored unless the list itself is new.
  if (formset == nullptr && !note.IsNewList) return;
  // Asks for the forms as they are now. Nothing exported means that they were withdrawn, and then
  // there is work only if the formset still had a package.
  auto exported = ExportFormsPackage(note.HiiHandle);
  if (!exported && (formset == nullptr || !formset->Package)) return;

  // A user waiting for another list's form is sent on now. One waiting for a form of this list
  // stays noted, for this very note may bring it back.
  if (gLostForm && gLostForm->HiiHandle != note.HiiHandle) ReturnFromLostForm();
  const bool replaced = formset != nullptr && formset->Package;
  // Has to come before RemoveDynamicFormset, because the values are found through the controls of
  // the old pages.
  const std::vector<UnstoredValue> unstored =
      replaced ? KeepUnstoredValues(*formset) : std::vector<UnstoredValue>();
  if (formset == nullptr) formset = &gFormsetList.emplace_back(FORMSET_INFO{.HiiHandle = note.HiiHandle});
  RemoveDynamicFormset(*formset);
  if (exported) {
    formset->Package = std::move(exported->Package);
    formset->Identity = exported->Identity;
    AddDynamicFormset(*formset);
    // Has to come after parsing, because the kept values are matched against the new controls.
    if (replaced) RereadReplacedFormset(*formset, unstored);
  }
  PublishDynamicPageCount();
  RebuildTextBrowserPages();
  // After a withdrawal the lost form stays noted, until the list publishes forms again, another
  // list's note is applied or CommitTableChanges gives up.
  if (!exported) return;
  ShowPagesOf(note.HiiHandle);
  // Comes last, when the page to open has its node in the front end.
  ReturnFromLostForm();
}

}  // namespace

EFI_STATUS RegisterPackageNotifications() {
  for (const auto type : {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
                          EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
    EFI_HANDLE registration = nullptr;
    const EFI_STATUS status = gHiiDatabase->RegisterPackageNotify(
        gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, OnFormsPackageNotify, type, &registration);
    if (EFI_ERROR(status)) return status;
    // Recorded after each success, so UnregisterPackageNotifications can undo the earlier ones
    // even when a later registration fails.
    gRegistrations.push_back(registration);
  }
  // New lists are not asked for here, since OnFormsPackageNotify already marks the strings of a
  // new list with forms.
  for (const auto type : {EFI_HII_DATABASE_NOTIFY_ADD_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK}) {
    EFI_HANDLE registration = nullptr;
    const EFI_STATUS status = gHiiDatabase->RegisterPackageNotify(
        gHiiDatabase, EFI_HII_PACKAGE_STRINGS, nullptr, OnStringsPackageNotify, type, &registration);
    if (EFI_ERROR(status)) return status;
    gRegistrations.push_back(registration);
  }
  return EFI_SUCCESS;
}

void UnregisterPackageNotifications() {
  for (const EFI_HANDLE registration : std::exchange(gRegistrations, {})) {
    gHiiDatabase->UnregisterPackageNotify(gHiiDatabase, registration);
  }
  // Dropped only after the callbacks are gone, so no new note can slip in behind.
  TakeNotes();
  gLostForm.reset();
}

void ForgetPackageNotifications() {
  gRegistrations.clear();
  gPackageNotifyQueue.clear();
  gLostForm.reset();
  gApplyingNotifications = false;
}

bool ArePackageNotificationsPending() {
  return !gPackageNotifyQueue.empty();
}

void ProcessPackageNotifications() {
  // On an early return the notes stay queued for a later call.
  if (!ArePackageNotificationsPending() || gApplyingNotifications || DriverCall::Current() != nullptr) return;
  const ScopedValue applying(gApplyingNotifications, true);
  // Notes that the drivers leave meanwhile wait for the next pass, so this one always ends.
  for (const PackageNote& note : TakeNotes()) ApplyNote(note);
}

void ProcessPackageNotificationsOf(std::span<const EFI_HII_HANDLE> handles) {
  if (gApplyingNotifications) return;
  const ScopedValue applying(gApplyingNotifications, true);
  std::vector<PackageNote> notes;
  {
    // Copying and erasing share one guarded stretch, so a note that arrives between them is not
    // erased without having been copied.
    const TplGuard guard(TPL_NOTIFY);
    const auto is_sent = [handles](const PackageNote& note) {
      return std::ranges::count(handles, note.HiiHandle) != 0;
    };
    std::ranges::copy_if(gPackageNotifyQueue, std::back_inserter(notes), is_sent);
    std::erase_if(gPackageNotifyQueue, is_sent);
  }
  // Runs after the guard has ended, for parsing and front end work should not happen at
  // TPL_NOTIFY.
  for (const PackageNote& note : notes) ApplyNote(note);
}

EFI_STATUS CommitTableChanges() {
  if (gRegistrations.empty()) return EFI_UNSUPPORTED;
  // During a pass ApplyNote itself decides when to return, once the tables are whole again.
  if (!gApplyingNotifications) ReturnFromLostForm();
  return EFI_SUCCESS;
}
