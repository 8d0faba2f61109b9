/*
 * Saves or discards the questions of one form and of the forms reachable from it, leaving edits on
 * other forms alone. CollectQuestions sorts the questions by variable, and ForEachVariableOfForm
 * hands each variable with its questions to ApplyVariable or DiscardVariable. Order variables are
 * the exception: they are treated as a whole.
 */
#include "engine/forms/form_changes.h"

#include "engine/data/setup_tables.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"

namespace {

using Questions = std::vector<const CONTROL_INFO*>;

// The questions of the page and of all that it leads to, by variable.
std::map<VariableIndex, Questions> CollectQuestions(size_t first_page) {
  std::map<VariableIndex, Questions> questions;
  std::vector<size_t> pages = {first_page};
  // The list grows while it is walked. A page enters it once only, so forms that refer to each
  // other in a circle still end the walk.
  for (size_t visited = 0; visited < pages.size(); ++visited) {
    for (size_t i = 0; const CONTROL_INFO* control = GetPageControl(pages[visited], i); ++i) {
      // A control of width 0 has no bytes to save.
      if (control->Width != 0) questions[control->Variable].push_back(control);
      if (control->Type == CONTROL_TYPE_REF &&
          std::ranges::find(pages, control->TargetPageId) == pages.end()) {
        pages.push_back(control->TargetPageId);
      }
    }
  }
  // The language is stored the moment that it is chosen.
  questions.erase(kVariableLanguage);
  return questions;
}

void CopyQuestionBytes(MutableByteSpan to, ByteSpan from, const Questions& questions) {
  for (const CONTROL_INFO* question : questions) {
    CopyBytes(SliceBytes(to, question->Offset), SliceBytes(from, question->Offset, question->Width));
  }
}

EFI_STATUS ApplyVariable(VariableIndex index, const Questions& questions) {
  if (IsOrderVariable(index)) return WriteOrderVariable(index);
  const Buffer stored = GetVariableByIndex(index);
  const ByteSpan cached = gVariableCache[index];
  // Where the stored value is missing or too short, the cached one completes it.
  ByteVector value = FitBytes(cached, std::max(cached.size(), stored.size()));
  // The stored bytes go over the cached ones, and then only this form's questions come from the
  // cache. With 10 bytes cached and 8 stored, bytes 8 and 9 come from the cache, and an edit of
  // another form within the first 8 is not written.
  CopyBytes(value, stored);
  CopyQuestionBytes(value, cached, questions);
  // Spares storage a write that would change nothing.
  if (SameBytes(value, stored)) return EFI_SUCCESS;
  const EFI_STATUS status = WriteVariableToStorage(index, value);
  if (!EFI_ERROR(status)) gVariableTable[index].EditedBytes.clear();
  return IsMissingStore(index, stored, status) ? EFI_SUCCESS : status;
}

EFI_STATUS DiscardVariable(VariableIndex index, const Questions& questions) {
  Buffer stored = GetVariableByIndex(index);
  // With nothing in storage there is nothing to go back to, and the cache keeps its values.
  if (stored.empty()) return EFI_SUCCESS;
  // Done before the copy, so the cache receives the stored value with its disabled entries marked.
  MarkDisabledEntries(index, stored);
  // One choice rearranges a whole order.
  if (IsOrderVariable(index)) return gVariableCache.Replace(index, stored);
  CopyQuestionBytes(gVariableCache[index], stored, questions);
  return EFI_SUCCESS;
}

EFI_STATUS ForEachVariableOfForm(size_t page_id, EFI_STATUS (*action)(VariableIndex, const Questions&)) {
  EFI_STATUS status = EFI_SUCCESS;
  for (const auto& [index, questions] : CollectQuestions(page_id))
    KeepFirstError(status, action(index, questions));
  return status;
}

}  // namespace

EFI_STATUS ApplyFormChanges(size_t page_id) {
  return ForEachVariableOfForm(page_id, ApplyVariable);
}

EFI_STATUS DiscardFormChanges(size_t page_id) {
  return ForEachVariableOfForm(page_id, DiscardVariable);
}
