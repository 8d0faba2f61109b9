#include "engine/text_browser/control_type_map.h"

#include <algorithm>

#include "engine/login.h"
#include "engine/text_browser/application.h"
#include "engine/text_browser/browser_services.h"
#include "engine/text_browser/controls/date_control.h"
#include "engine/text_browser/controls/numeric_control.h"
#include "engine/text_browser/controls/ordered_list_control.h"
#include "engine/text_browser/controls/page_tab_control.h"
#include "engine/text_browser/controls/password_control.h"
#include "engine/text_browser/controls/string_control.h"
#include "engine/text_browser/controls/text_area_control.h"
#include "engine/text_browser/controls/time_control.h"
#include "engine/variables/cache_save.h"

namespace {

void OnPageTabSelected(CONTROL&, const CONTROL_CALLBACK_DATA& data) {
  const auto* chosen = std::get_if<PageChosen>(&data);
  if (chosen != nullptr && gBrowserApplication) gBrowserApplication->OpenTab(chosen->PageId);
}

void OnSubmenuSelected(CONTROL& control, const CONTROL_CALLBACK_DATA& data) {
  const auto* chosen = std::get_if<PageChosen>(&data);
  if (chosen != nullptr && gBrowserApplication)
    gBrowserApplication->OpenSubmenu(chosen->PageId, control.Info().TargetQuestionId);
}

void NoteResetRequirement(const CONTROL_INFO& info) {
  if (info.Has(CONTROL_FLAG_RESET_REQUIRED)) gResetOnExit = true;
}

void OnControlValueChanged(CONTROL& control, const CONTROL_CALLBACK_DATA& data) {
  const auto* changed = std::get_if<ValueChanged>(&data);
  const CONTROL_INFO& info = control.Info();
  if (changed == nullptr || info.Variable >= gVariableCache.Count()) return;
  WriteQuestionValue(info.Variable, info.Offset, changed->Value);
  // Storing the language reads it back, and a store that failed would bring the old one.
  if (info.Variable == kVariableLanguage) WriteQuestionValueQuiet(info.Variable, info.Offset, changed->Value);
  NoteResetRequirement(info);
}

void OnPasswordChanged(CONTROL& control, const CONTROL_CALLBACK_DATA& data) {
  const auto* changed = std::get_if<PasswordChanged>(&data);
  const CONTROL_INFO& info = control.Info();
  if (changed == nullptr || info.Variable >= gVariableCache.Count()) return;
  if (info.Variable == kVariableDriveSecurity) {
    gBootManagerServices.SetHddPasswordControl(info, changed->Text);
  } else if (PasswordNeedsEncoding(info)) {
    ByteVector encoded = EncodePasswordCopy(changed->Text, info.Width);
    WriteControlValue(info, encoded);
    WipeBytes(encoded);
  } else {
    WriteControlValue(info, BytesOfElements(changed->Text));
  }
  NoteResetRequirement(info);
}

template <typename Control>
std::unique_ptr<CONTROL> Create(const CONTROL_INFO& info, const COLOR_SCHEME& colors) {
  return std::make_unique<Control>(info, colors);
}

struct CONTROL_MAP_ENTRY {
  CONTROL_TYPE Type;
  decltype(&CreateControl) Create;
  CONTROL::Callback Callback = nullptr;
};

constexpr CONTROL_MAP_ENTRY gControlTypeMap[] = {
    {CONTROL_TYPE_PAGE_TABS, Create<PAGE_TAB_CONTROL>, OnPageTabSelected},
    {CONTROL_TYPE_REF, Create<SUBMENU_CONTROL>, OnSubmenuSelected},
    {CONTROL_TYPE_LABEL, Create<LABEL_CONTROL>},
    {CONTROL_TYPE_TEXT, Create<TEXT_CONTROL>},
    {CONTROL_TYPE_STRING, Create<STRING_CONTROL>, OnControlValueChanged},
    {CONTROL_TYPE_DATE, Create<DATE_CONTROL>},
    {CONTROL_TYPE_TIME, Create<TIME_CONTROL>},
    {CONTROL_TYPE_ONE_OF, Create<OPTION_CONTROL>, OnControlValueChanged},
    {CONTROL_TYPE_CHECKBOX, Create<OPTION_CONTROL>, OnControlValueChanged},
    {CONTROL_TYPE_SUBTITLE, Create<TEXT_AREA_CONTROL>},
    {CONTROL_TYPE_NUMERIC, Create<NUMERIC_CONTROL>, OnControlValueChanged},
    {CONTROL_TYPE_ORDERED_LIST, Create<ORDERED_LIST_CONTROL>, OnControlValueChanged},
    {CONTROL_TYPE_PASSWORD, Create<PASSWORD_CONTROL>, OnPasswordChanged},
    {CONTROL_TYPE_ACTION, Create<ACTION_CONTROL>},
    {CONTROL_TYPE_RESET_BUTTON, Create<RESET_BUTTON_CONTROL>},
};

}  // namespace

std::unique_ptr<CONTROL> CreateControl(const CONTROL_INFO& info, const COLOR_SCHEME& colors) {
  const auto entry = std::ranges::find(gControlTypeMap, info.Type, &CONTROL_MAP_ENTRY::Type);
  if (entry == std::end(gControlTypeMap) || !info.Has(CONTROL_FLAG_VALID)) return nullptr;
  auto control = entry->Create(info, colors);
  control->SetCallback(entry->Callback);
  return control;
}
