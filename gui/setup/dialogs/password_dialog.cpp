#include "gui/setup/dialogs/password_dialog.h"

#include "engine/ifr/ifr_fields.h"
#include "engine/input.h"
#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/confirm_dialog.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/forms/password_change.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"

namespace {

using Question = std::shared_ptr<CONTROL_INFO>;

constexpr DialogBand kBand = {.Left = 200};
constexpr int32_t kFirstRowY = 330;
constexpr int32_t kRowPitch = 50;
constexpr int32_t kRowHeight = 36;

// A password box shows only masks and reports each key, so the text exists once, here.
void TakeKey(std::u16string& text, CONTROL_EVENT& event) {
  TypedKey* key = event.Get<TypedKey>();
  if (key == nullptr) return;
  event.Handled = true;
  if (event.Code == static_cast<CONTROL_EVENT_CODE>(ACTION_BACKSPACE)) {
    if (!text.empty()) text.pop_back();
  } else if (key->Character >= u' ' && key->Character <= u'~') {
    text.push_back(key->Character);
  } else {
    key->Character = TypedKey::kRejected;
  }
}

void AppendEntryRow(LAYOUT_NODE& dialog, int32_t y, EFI_STRING_ID prompt, uint16_t most_characters,
                    std::shared_ptr<std::u16string> text) {
  AppendChildNode(dialog,
                  {.Widget = WIDGET_LABEL,
                   .Text = prompt,
                   .Look = {kBodyText, kMiddle, ATTR_FONT_SIZE(15), Bounds(kBand.Left, y, 290, kRowHeight)}});
  LAYOUT_NODE& box = AppendChildNode(dialog, {.Widget = WIDGET_EDIT_BOX,
                                              .Look = {kEditBoxStyle, Bounds(500, y, 270, kRowHeight)},
                                              .ValueType = VALUE_PASSWORD});
  box.SetText({});
  box.Item.Data = [most_characters] { return ITEM_TEXT_LIMITS{0, most_characters}; };
  // Growing would leave pieces of the password in freed memory.
  text->reserve(most_characters);
  box.Item.OnEvent = [text = std::move(text)](LAYOUT_NODE&, CONTROL_EVENT& event) { TakeKey(*text, event); };
}

void OfferRetry(const Question& question, EFI_STRING_ID message) {
  ShowConfirmDialog({STR_ERROR, message}, [question] { ShowPasswordDialog(question); });
}

void AskWhetherToClear(const Question& question) {
  const auto clear = [question] {
    if (!ClearPassword(*question)) OfferRetry(question, STR_INVALID_PASSWORD);
    UpdateAllPageValues();
  };
  ShowConfirmDialog({STR_WARNING, STR_CLEAR_OLD_PASSWORD_QUESTION}, clear,
                    [question] { ShowPasswordDialog(question); });
}

void OnPasswordDialogOk(const Question& question, PasswordEntries& entries) {
  CloseShownPage();
  switch (CheckAndStorePassword(*question, entries)) {
    case PasswordResult::Stored:
      return UpdateAllPageValues();
    case PasswordResult::ClearingWanted:
      return AskWhetherToClear(question);
    case PasswordResult::Refused:
      return OfferRetry(question, STR_INVALID_PASSWORD);
    case PasswordResult::WrongCurrent:
      return OfferRetry(question, STR_INVALID_CURRENT_PASSWORD);
  }
}

}  // namespace

void ShowPasswordDialog(std::shared_ptr<CONTROL_INFO> question) {
  const Ref dialog = BuildDialog(GetText(STR_ENTER_PASSWORD), kBand, {});
  // Only the dialog's nodes hold the entries, so they are wiped however it ends.
  const auto entries = std::make_shared<PasswordEntries>();
  const auto most_characters = static_cast<uint16_t>(GetQuestionMaximum(question->Opcode));

  int32_t y = kFirstRowY;
  const auto append = [&](EFI_STRING_ID prompt, std::u16string& text) {
    AppendEntryRow(*dialog, std::exchange(y, y + kRowPitch), prompt, most_characters, {entries, &text});
  };
  if (IsPasswordInstalled(*question)) append(STR_ENTER_CURRENT_PASSWORD, entries->Current);
  append(STR_CREATE_NEW_PASSWORD, entries->New);
  append(STR_CONFIRM_NEW_PASSWORD, entries->Confirmation);

  AppendChildNode(*dialog, {.Widget = WIDGET_BUTTON, .Text = STR_OK, .Look = {kDialogButton, At(500, 526)}})
      .Item.OnActivate = [question, entries] { OnPasswordDialogOk(question, *entries); };
  AppendChildNode(*dialog, {.Widget = WIDGET_BUTTON,
                            .Text = STR_CANCEL,
                            .Look = {kDialogButton, At(640, 526)},
                            .OnActivate = CloseShownPage});
  ShowOverlay(*dialog);
}
