#include "engine/text_browser/frame.h"

#include "engine/library/hii.h"
#include "engine/text_browser/control_type_map.h"

COLOR_SCHEME BROWSER_FRAME::ControlColors() const {
  COLOR_SCHEME colors = GetColorScheme();
  for (uint8_t* background : {&colors.PageBackground, &colors.SelectedTabBackground, &colors.FocusBackground,
                              &colors.Background, &colors.PromptBackground, &colors.PopupBackground}) {
    *background = layout_.Background;
  }
  return colors;
}

TextFrame::TextFrame(const FRAME_LAYOUT& layout)
    : BROWSER_FRAME(layout), text_(MakeBuiltInControl(CONTROL_TYPE_SUBTITLE), ControlColors()) {
  const bool is_help = layout.Kind == FRAME_KIND::Help;
  text_.SetPosition(layout.Left, layout.Top);
  text_.SetDimensions(layout.Width - (is_help ? 1 : 0), layout.Height);
  text_.SetAttributes(layout.Foreground, layout.Background);
  if (is_help) text_.MakeScrollable();
  if (layout.Kind == FRAME_KIND::Title || layout.Kind == FRAME_KIND::Status)
    text_.SetAlignment(TextAlignment::Centre);
}

TabFrame::TabFrame(const FRAME_LAYOUT& layout, uint16_t page_id) : BROWSER_FRAME(layout) {
  COLOR_SCHEME colors = ControlColors();
  colors.SelectedTabBackground = EFI_BACKGROUND_LIGHTGRAY;
  colors.SelectedTabForeground = EFI_BLUE;
  colors.PopupForeground = layout.Foreground;
  CONTROL_INFO info = MakeBuiltInControl(CONTROL_TYPE_PAGE_TABS);
  info.PageId = page_id;

  tabs_ = CreateControl(info, colors);
  tabs_->SetPosition(layout.Left + gControlIndent, layout.Top);
  tabs_->SetDimensions(layout.Width - gControlIndent, 1);
}

EFI_STATUS TabFrame::Draw() {
  DrawText(layout_.Left, layout_.Top, std::u16string(gControlIndent, u' '), tabs_->Attribute());
  return tabs_->Draw();
}

CONTROL_INFO MakeBuiltInControl(CONTROL_TYPE type, EFI_STRING_ID prompt, EFI_STRING_ID help) {
  CONTROL_INFO info;
  info.HiiHandle = gHiiHandle;
  info.Type = type;
  info.Flags = CONTROL_FLAG_VALID;
  info.PromptId = prompt;
  info.HelpId = help;
  return info;
}
