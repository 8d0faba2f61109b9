#include "gui/setup/pages/tool_popups.h"

#include "engine/forms/notices.h"
#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "engine/text/hot_key_handlers.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/frame/setup_session.h"
#include "platform/support/working_settings.h"

namespace {

constexpr int32_t kLanguageWidth = 250;
constexpr int32_t kLightingWidth = 160;
constexpr int32_t kAnchorGap = 3;

// It covers the screen, so that a click beside the list only closes it.
constexpr LAYOUT_ROW kPopupRoot[] = {
    {.Widget = WIDGET_PAGE, .Look = {kWholeScreen}, .OnClose = CloseShownPage}};

struct ListChoice {
  ITEM_OPTION_LIST Options;
  size_t Selected;
  void (*OnChosen)(uint16_t index);
};

void ShowListUnder(const LAYOUT_NODE& anchor, int32_t width, const ListChoice& choice) {
  if (!anchor.View) return;
  const Ref popup = BuildPage(kPopupRoot);
  LAYOUT_NODE& list = AppendChildNode(*popup, {.Widget = WIDGET_LIST_BOX,
                                               .Look = {kListBoxStyle, ATTR_FILL(palette::kDialog),
                                                        ATTR_WIDTH(width), ATTR_CLOSE_ON_OUTSIDE(true)},
                                               .ValueType = VALUE_OPTION});
  const gfx::Rect button = anchor.View->GetBounds();
  list.Attributes.Set(ATTR_X(button.X));
  list.Attributes.Set(ATTR_Y(button.Bottom() + kAnchorGap));
  list.Item.Data = [options = choice.Options] { return options; };
  list.Item.Value = [selected = choice.Selected] { return ItemValue::FromNumber(selected); };
  list.Item.OnValue = [on_chosen = choice.OnChosen](const ItemValue& index) {
    on_chosen(static_cast<uint16_t>(index.Number()));
    // This also brings the page beneath up to date.
    CloseShownPage();
  };
  ShowOverlay(*popup);
}

void ChooseLanguage(uint16_t index) {
  // The language is stored at once. If the store refuses it, setup stays in the language that it keeps.
  const ByteVector kept = GetCachedVariableCopy(kVariableLanguage);
  if (const EFI_STATUS status = WriteQuestionValue(kVariableLanguage, 0, BytesOf(index)); EFI_ERROR(status)) {
    ReplaceCachedVariable(kVariableLanguage, kept);
    return ReportSaveFailure(status);
  }
  WriteQuestionValueQuiet(kVariableLanguage, 0, BytesOf(index));
  FollowCachedLanguage();
}

void ChooseLighting(uint16_t index) {
  if (auto* lighting = WorkingSettings<SETUP_LED_DATA>()) {
    lighting->Working = lighting->Sleeping = static_cast<uint8_t>(index);
  }
}

}  // namespace

void OnLanguageButton(LAYOUT_NODE& button, CONTROL_EVENT& event) {
  if (event.Code != CONTROL_EVENT_ACTIVATE || gLanguages.empty()) return;
  ITEM_OPTION_LIST names;
  for (const LANGUAGE_ENTRY& language : gLanguages) names.Options.push_back(GetText(language.Token));
  ShowListUnder(button, kLanguageWidth,
                {names, ReadQuestionValueAs<uint16_t>(kVariableLanguage), ChooseLanguage});
}

void OnLightingHotKey() {
  const LAYOUT_NODE* button = gShownPageNode ? FindNodeById(*gShownPageNode.Get(), LightingButton) : nullptr;
  const auto* lighting = WorkingSettings<SETUP_LED_DATA>();
  if (button == nullptr || lighting == nullptr) return;
  ShowListUnder(*button, kLightingWidth,
                {{{GetText(STR_LIGHTING_OFF), GetText(STR_LIGHTING_ON)}}, lighting->Working, ChooseLighting});
}
