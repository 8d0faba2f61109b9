/*
 * Brings the variable cache up to date after a driver has changed its stores or its forms.
 * Questions without storage live in the formset's private variable, so their values are lifted out
 * by KeepUnstoredValues while the old controls still exist, and put back by RereadReplacedFormset
 * once the new ones are parsed.
 */
#include "engine/forms/driver_values.h"

#include "engine/data/setup_tables.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"

namespace {

// Visits nothing when the formset has no private variable or the cache has no entry for it yet.
// Controls of width 0 hold no value and are passed over.
template <typename Visit>
void ForEachUnstoredQuestion(const FORMSET_INFO& formset, Visit visit) {
  const auto index = formset.PrivateVariable;
  if (!index || *index >= gVariableCache.Count()) return;
  ForEachControl([&](const CONTROL_INFO& control) {
    if (control.HiiHandle == formset.HiiHandle && control.Variable == *index && control.Width != 0)
      visit(control, *index);
  });
}

}  // namespace

void RereadDriverValues(EFI_HII_HANDLE handle) {
  if (handle == nullptr || !gVariableCache.Exists()) return;
  // The variable table can be longer than the cache, so an index has to lie within both.
  for (VariableIndex index = 0; index < gVariableTable.size() && index < gVariableCache.Count(); ++index) {
    if (gVariableTable[index].HiiHandle == handle) RereadUneditedBytes(index);
  }
}

std::vector<UnstoredValue> KeepUnstoredValues(const FORMSET_INFO& formset) {
  std::vector<UnstoredValue> values;
  ForEachUnstoredQuestion(formset, [&values](const CONTROL_INFO& control, VariableIndex index) {
    values.push_back({control.QuestionId, control.PromptId,
                      FitBytes(SliceBytes(gVariableCache[index], control.Offset), control.Width)});
  });
  return values;
}

void RereadReplacedFormset(const FORMSET_INFO& formset, const std::vector<UnstoredValue>& kept) {
  RereadDriverValues(formset.HiiHandle);
  const auto index = formset.PrivateVariable;
  if (!index || *index >= gVariableCache.Count()) return;
  // Starting from the defaults means that only questions matched below need any copying.
  ByteVector values = ToVector(gStdDefaultsCache[*index]);
  ForEachUnstoredQuestion(formset, [&](const CONTROL_INFO& control, VariableIndex) {
    const auto same = std::ranges::find_if(kept, [&control](const UnstoredValue& value) {
      return value.QuestionId == control.QuestionId && value.PromptId == control.PromptId;
    });
    if (same == kept.end()) return;
    // A question at offset 6 with width 2 needs 8 bytes, so a shorter value grows to 8 before the
    // copy.
    if (values.size() < control.Offset + control.Width) values.resize(control.Offset + control.Width);
    CopyBytes(MutableByteSpan(values).subspan(control.Offset), FitBytes(same->Value, control.Width));
  });
  // The entry must not become shorter than it is in the cache.
  if (values.size() < gVariableCache[*index].size()) values.resize(gVariableCache[*index].size());
  gVariableCache.Replace(*index, values);
}
