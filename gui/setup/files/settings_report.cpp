/*
 * Walks the controls once and turns each reportable one into a line of text. IsReported decides by
 * the control's page first and by its condition second, and DescribeControlValue then reads the
 * value from gVariableCache or yields nothing, which drops the line. The heading is added only
 * after the walk, once it is known whether there are lines at all.
 */
#include "gui/setup/files/settings_report.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/forms/special_controls.h"
#include "engine/variables/variable_cache.h"
#include "generated/form_ids.h"
#include "gui/setup/dialogs/change_log.h"
#include "gui/setup/forms/form_lookup.h"
#include "platform/support/print.h"

namespace {

// Forms of information, secrets or lists rather than settings. The ids without a name are such forms of other
// boards of the family.
constexpr EFI_FORM_ID kUnreportedForms[] = {kFormMemoryModules,
                                            kFormHidden,
                                            kFormDriveSecurity,
                                            kFormLegacyPriorities,
                                            kFormDeleteBootOption,
                                            kFormDriverOptions,
                                            kFormDriverHealth,
                                            10026,
                                            10038,
                                            10081,
                                            10259,
                                            10275,
                                            10495};

bool IsReported(const CONTROL_INFO& control) {
  const PAGE_INFO& page = gPageTable[control.PageId];
  if (page.FormId == 0 || page.Has(PAGE_FLAG_DRIVER_FORM) || !IsSetupPage(page) ||
      std::ranges::count(kUnreportedForms, page.FormId) != 0) {
    return false;
  }
  // A grayed-out question is reported like a normal one, while a suppressed one is left out. The
  // page tests above come first, so conditions are evaluated only for controls that could be in
  // the report.
  const CONTROL_CONDITION condition = EvaluateControlCondition(control);
  return (condition == CONDITION_NONE || condition == CONDITION_GRAYED_OUT) &&
         GetConditionCompareValue(control) == kNoCompareValue;
}

}  // namespace

std::u16string BuildSettingsReportText() {
  std::u16string lines;
  ForEachControl([&lines](const CONTROL_INFO& control) {
    const auto value = IsReported(control) ? DescribeControlValue(control, gVariableCache) : std::nullopt;
    if (value) lines += FormatText(u"%s [%s]\r\n", DescribeControlPrompt(control), *value);
  });
  // The mark must be the first character, since readers of the file tell its byte order from it.
  // Without lines neither mark nor time is added, so a caller can test the result for empty.
  constexpr char16_t kByteOrderMark = 0xFEFF;
  return lines.empty() ? lines : kByteOrderMark + FormatTimeStamp() + u"\r\n" + lines;
}
