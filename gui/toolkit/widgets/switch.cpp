#include "gui/toolkit/widgets/switch.h"

#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "generated/strings.h"
#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/palette.h"

namespace {

constexpr int32_t kFontSize = 14;

constexpr PerLook<PictureKey> kOnPictureKeys = {{ATTR_ON_PICTURE, ATTR_FOCUS_ON_PICTURE,
                                                 ATTR_DISABLED_ON_PICTURE, ATTR_HOVER_ON_PICTURE,
                                                 ATTR_HOVER_FOCUS_ON_PICTURE}};
constexpr PerLook<PictureKey> kOffPictureKeys = {{ATTR_OFF_PICTURE, ATTR_FOCUS_OFF_PICTURE,
                                                  ATTR_DISABLED_OFF_PICTURE, ATTR_HOVER_OFF_PICTURE,
                                                  ATTR_HOVER_FOCUS_OFF_PICTURE}};

CTextView& CreateHalfText(CView& parent) {
  CTextView& text = Create<CTextView>(parent);
  text.SetFontSize(ScaleY(kFontSize));
  text.SetHorizontalAlignment(Alignment::Center);
  text.SetMultiLine(false);
  ShowTextColor(text, palette::kAmber);
  return text;
}

}  // namespace

CSwitch::CSwitch(CView& parent)
    : CReactiveControl(parent),
      picture_(Content().CreateChild()),
      on_text_(CreateHalfText(picture_)),
      off_text_(CreateHalfText(picture_)) {}

void CSwitch::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_SWITCH_TEXTS, texts_);
  on_pictures_.Read(attributes, kOnPictureKeys);
  off_pictures_.Read(attributes, kOffPictureKeys);
  ShowTexts();
  RefreshStateColours();
}

void CSwitch::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  if (GetValue()) on_ = GetValue().Bytes().front() != 0;
  // The language may have changed.
  if (texts_language_ != CurrentLanguage()) ShowTexts();
  RefreshStateColours();
}

void CSwitch::ShowTexts() {
  texts_language_ = CurrentLanguage();
  const auto text = [this](EFI_STRING_ID on_off, EFI_STRING_ID pwm_dc) {
    return texts_ == SwitchTexts::None ? std::u16string()
                                       : GetText(texts_ == SwitchTexts::OnOff ? on_off : pwm_dc);
  };
  on_text_.SetText(text(STR_SWITCH_ON, STR_SWITCH_PWM));
  off_text_.SetText(text(STR_SWITCH_OFF, STR_SWITCH_DC));
}

void CSwitch::RefreshStateColours() {
  const PerLook<Picture>& pictures = on_ ? on_pictures_ : off_pictures_;
  // Without a picture for this look the switch must still show the right state.
  ShowPicture(picture_, pictures[GetLook()] ? pictures[GetLook()] : pictures[Look::Normal]);
  ShowTextColor(on_text_, appearance_.Text[GetLook()]);
  ShowTextColor(off_text_, appearance_.Text[GetLook()]);
}

void CSwitch::OnActivate() {
  if (GetView().IsFocusable()) Report({CONTROL_EVENT_ACTIVATE, ItemValue::FromNumber(on_ ? 0 : 1)});
}

// '+' and '-' change a value everywhere else, and a switch has only the other state to offer.
bool CSwitch::OnKey(ENGINE_ACTION action) {
  const bool steps = action == ACTION_INCREASE || action == ACTION_DECREASE;
  return ActivateOnEnter(steps ? ACTION_SELECT : action);
}

void CSwitch::OnClick(const PointerEvent& event) {
  const int32_t middle = GetView().GetWidth() / 2;
  if (IsUsable() && (on_ ? event.X > middle : event.X < middle)) OnActivate();
}

void CSwitch::OnWidthChanged() {
  CControl::OnWidthChanged();
  const int32_t half = Content().GetWidth() / 2;
  picture_.SetWidth(Content().GetWidth());
  on_text_.GetView().SetWidth(half);
  off_text_.GetView().SetWidth(half);
  off_text_.GetView().SetX(half);
}

void CSwitch::OnHeightChanged() {
  CControl::OnHeightChanged();
  for (CView* view : {&picture_, &on_text_.GetView(), &off_text_.GetView()})
    view->SetHeight(Content().GetHeight());
}
