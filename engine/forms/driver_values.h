// A driver may change its storage and its forms from a callback. The questions that the user has not edited
// then show, and are saved with, what the driver holds rather than what the cache kept.
#pragma once

#include <vector>

#include "engine/forms/formsets.h"

// After a callback's action request: every store of the package list is read again, except for the bytes
// that the user has edited.
void RereadDriverValues(EFI_HII_HANDLE handle);

// The values of a formset's questions without storage, taken before its forms are replaced.
struct UnstoredValue {
  EFI_QUESTION_ID QuestionId;
  EFI_STRING_ID PromptId;
  ByteVector Value;
};
std::vector<UnstoredValue> KeepUnstoredValues(const FORMSET_INFO& formset);

// After the formset was replaced: its stores are read again as after an action request. A question without
// storage keeps its value only where the new forms still ask it with the same prompt; the others start at
// their defaults, for a driver may have given their ids to other questions (a list that lost an entry).
void RereadReplacedFormset(const FORMSET_INFO& formset, const std::vector<UnstoredValue>& kept);
