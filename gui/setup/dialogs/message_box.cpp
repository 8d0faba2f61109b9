#include "gui/setup/dialogs/message_box.h"

#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/confirm_dialog.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"

namespace {

enum : NodeId { Message = 1 };

constexpr LAYOUT_ROW kRows[] = {
    {.Id = Message, .Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(225, 279, 600, 250)}},
};

constexpr int32_t kButtonY = 534;
constexpr int32_t kLoneButtonX = 480;
constexpr int32_t kOkX = 520;
constexpr int32_t kCancelX = 660;

using Answer = std::function<void()>;

Answer CloseAnd(LAYOUT_NODE& dialog, Answer answer) {
  return [&dialog, answer = std::move(answer)] {
    ClosePage(dialog);
    if (answer) answer();
  };
}

void AddButton(LAYOUT_NODE& dialog, EFI_STRING_ID text, int32_t x, Answer answer) {
  AppendChildNode(dialog, {.Widget = WIDGET_BUTTON, .Text = text, .Look = {kDialogButton, At(x, kButtonY)}})
      .Item.OnActivate = CloseAnd(dialog, std::move(answer));
}

Ref<LAYOUT_NODE> BuildConfirmDialog(std::u16string title, std::u16string text, MESSAGE_BOX_TYPE type,
                                    Answer on_ok, Answer on_cancel) {
  const Ref dialog = BuildDialog(std::move(title), {}, kRows);
  FindNodeById(*dialog, Message)->SetText(std::move(text));
  if (type == MESSAGE_BOX_OK) {
    AddButton(*dialog, STR_OK, kLoneButtonX, std::move(on_ok));
  } else {
    const bool yes_no = type == MESSAGE_BOX_YES_NO;
    AddButton(*dialog, yes_no ? STR_YES : STR_OK, kOkX, std::move(on_ok));
    AddButton(*dialog, yes_no ? STR_NO : STR_CANCEL, kCancelX, std::move(on_cancel));
  }
  return dialog;
}

std::u16string TitleOf(const MESSAGE_TEXT& text) {
  return text.TitleStringId != 0 ? GetText(text.TitleStringId) : u"";
}

std::u16string MessageOf(const MESSAGE_TEXT& text) {
  return GetText(text.HiiHandle, text.MessageStringId);
}

uint8_t RunBox(std::u16string title, std::u16string text, MESSAGE_BOX_TYPE type) {
  uint8_t button = kButtonCancelOrNo;
  RunModalPage(
      *BuildConfirmDialog(std::move(title), std::move(text), type, [&] { button = kButtonOkOrYes; }, {}));
  return button;
}

}  // namespace

void ShowConfirmDialog(const MESSAGE_TEXT& text, Answer on_ok, Answer on_cancel) {
  ShowOverlay(*BuildConfirmDialog(TitleOf(text), MessageOf(text), MESSAGE_BOX_OK_CANCEL, std::move(on_ok),
                                  std::move(on_cancel)));
}

void ShowNoticeDialog(const MESSAGE_TEXT& text, Answer on_ok) {
  ShowOverlay(*BuildConfirmDialog(TitleOf(text), MessageOf(text), MESSAGE_BOX_OK, std::move(on_ok), {}));
}

uint8_t ShowMessageBox(const MESSAGE_TEXT& text, MESSAGE_BOX_TYPE type) {
  return RunBox(TitleOf(text), MessageOf(text), type);
}

uint8_t ShowMessageBoxByIds(EFI_STRING_ID title, EFI_STRING_ID message, MESSAGE_BOX_TYPE type) {
  return ShowMessageBox({title, message}, type);
}

uint8_t ShowMessageBoxWithText(EFI_STRING_ID title, const std::u16string& message, MESSAGE_BOX_TYPE type) {
  return RunBox(GetText(title), message, type);
}

EFI_STATUS GuiDisplayMessageBox(const char16_t* title, const char16_t* message, MESSAGE_BOX_TYPE type,
                                uint8_t* result) {
  const uint8_t button = RunBox(title != nullptr ? title : u"", message != nullptr ? message : u"", type);
  if (result != nullptr) *result = button;
  return EFI_SUCCESS;
}
