#include "gui/setup/frame/front_ends.h"

#include "engine/front_end.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/confirm_actions.h"
#include "gui/setup/dialogs/edit_box.h"
#include "gui/setup/dialogs/message_box.h"
#include "gui/setup/dialogs/on_screen_keyboard.h"
#include "gui/setup/forms/form_pages.h"
#include "gui/setup/forms/sent_forms.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/user_profile_page.h"
#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/widgets/front_end.h"
#include "platform/support/strings.h"

namespace {

class GraphicalFrontEnd final : public FrontEnd {
 public:
  void ConfirmSaveAndExit() override {
    if (!LeaveSentForm(true)) ::ConfirmSaveAndExit();
  }
  void ConfirmExitWithoutSaving() override {
    if (!LeaveSentForm(false)) ::ConfirmExitWithoutSaving();
  }
  void ConfirmResetWithoutSaving() override { ::ConfirmResetWithoutSaving(); }

  void LeaveCurrentForm() override {
    if (!OpenParentFormPage()) ConfirmQuitToStartPage();
  }

  void HideFormPageNode(const PAGE_INFO& page) override { OutdateFormPage(page.PageId); }

  void RebindFormPageNodes() override { ::RebindFormPageNodes(); }

  void BuildFormPageNodes(size_t first_page_id, size_t end_page_id) override {
    for (size_t page_id = first_page_id; page_id < end_page_id; ++page_id) OutdateFormPage(page_id);
  }

  void OpenFormPage(size_t page_id) override { ::OpenFormPage(page_id); }

  EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE> handles, EFI_FORM_ID form) override {
    return ::ShowSentForm(handles, form);
  }

  uint32_t GetEditKeyFlags() override { return gEditKeyFlags; }

  EFI_STATUS ShowEditBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt,
                         std::span<char16_t> buffer) override {
    if (buffer.empty()) return EFI_INVALID_PARAMETER;
    std::u16string text = TextFromBytes(BytesOfElements(buffer));
    if (::ShowEditBox(strings, title, prompt, text, buffer.size() - 1)) CopyText(buffer, text);
    return EFI_SUCCESS;
  }

  EFI_STATUS RunUserProfileAddOn(USER_PROFILE_TRANSFER transfer) override {
    return ::RunUserProfileAddOn(transfer);
  }
};

class GraphicalWidgetFrontEnd final : public WidgetFrontEnd {
 public:
  void ShowKeyboardForField(KeyboardLayout layout) override { ::ShowKeyboardForField(layout); }
  void HideKeyboardForField() override { OnScreenKeyboardHide(); }
  bool IsKeyboardWindowPressed() override { return ::IsKeyboardWindowPressed(); }

  void ShowInvalidRange(void* context) override {
    const Weak field(static_cast<LAYOUT_NODE*>(context));
    ShowMessageBox(gMessageTexts[MSG_INVALID_INPUT_RANGE], MESSAGE_BOX_OK);
    if (field) FocusNode(*field.Get());
  }
};

GraphicalFrontEnd gForEngine;
GraphicalWidgetFrontEnd gForWidgets;

}  // namespace

void ConnectFrontEnds() {
  gFrontEnd = &gForEngine;
  gWidgetFrontEnd = &gForWidgets;
}

void DisconnectFrontEnds() {
  gFrontEnd = nullptr;
  gWidgetFrontEnd = nullptr;
}
