#include "gui/setup/forms/search.h"

#include "engine/data/setup_tables.h"
#include "engine/forms/special_controls.h"
#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "generated/form_ids.h"
#include "gui/setup/forms/form_lookup.h"
#include "platform/support/strings.h"

namespace {

constexpr size_t kMostMatches = 512;

// Forms whose questions mean nothing away from them, because they are about a drive, a group or a key chosen
// on the way there. The ids without a name are such forms of other boards of the family.
constexpr EFI_FORM_ID SEARCH_EXCLUDED_FORMS[] = {kFormMemoryModules,
                                                 kFormHidden,
                                                 kFormDriveSecurity,
                                                 kFormLegacyPriorities,
                                                 kFormDeleteBootOption,
                                                 kFormDriverOptions,
                                                 kFormDriverHealth,
                                                 kFormControllerHealth,
                                                 kFormKeys,
                                                 10038,
                                                 10053,
                                                 10054,
                                                 10055,
                                                 10056,
                                                 10069,
                                                 10070,
                                                 10072,
                                                 10073,
                                                 10075,
                                                 10081,
                                                 10259,
                                                 10261,
                                                 10275};

bool IsSearched(const PAGE_INFO& page) {
  return page.IsLive() && page.FormId != 0 && IsSetupPage(page) &&
         std::ranges::count(SEARCH_EXCLUDED_FORMS, page.FormId) == 0;
}

bool IsPlainSetting(const CONTROL_INFO& control) {
  const bool has_value = control.Type == CONTROL_TYPE_ONE_OF || control.Type == CONTROL_TYPE_CHECKBOX ||
                         control.Type == CONTROL_TYPE_NUMERIC || control.Type == CONTROL_TYPE_STRING;
  return has_value && GetConditionCompareValue(control) == kNoCompareValue;
}

bool PromptHolds(const CONTROL_INFO& control, const std::u16string& upper_query) {
  const auto prompt = GetHiiString(control.HiiHandle, control.PromptId, kDefaultLanguage);
  return prompt && ToUpper(*prompt).find(upper_query) != std::u16string::npos;
}

}  // namespace

bool IsQueryLongEnough(std::u16string_view query) {
  return query.size() > 1 || (query.size() == 1 && IsDecimalDigit(query.front()));
}

std::vector<CONTROL_INFO*> CollectSearchMatches(std::u16string_view query) {
  const std::u16string upper_query = ToUpper(query);
  const LanguageListsKept languages;
  std::vector<CONTROL_INFO*> matches;
  for (const PAGE_INFO& page : gPageTable) {
    if (!IsSearched(page)) continue;
    for (CONTROL_INFO* control : page.Controls) {
      if (matches.size() < kMostMatches && IsPlainSetting(*control) && PromptHolds(*control, upper_query))
        matches.push_back(control);
    }
  }
  return matches;
}
