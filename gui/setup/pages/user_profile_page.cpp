#include "gui/setup/pages/user_profile_page.h"

#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_table.h"
#include "engine/variables/cache_save.h"
#include "generated/build_settings.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/edit_box.h"
#include "gui/setup/dialogs/message_box.h"
#include "gui/setup/files/settings_report.h"
#include "gui/setup/files/utility_page.h"
#include "gui/setup/frame/pages.h"
#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/widgets/front_end.h"
#include "platform/support/print.h"
#include "platform/support/scope.h"
#include "platform/uefi/simple_text_input_ex.h"

namespace {

constexpr std::u16string_view kProfileExtensions[] = {u".cmo", u".CMO"};
constexpr size_t kLongestName = 20;

enum : NodeId { SaveProfileButton = 1, SaveReportButton };

constexpr LAYOUT_ROW kRows[] = {
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kUtilityPanel, Bounds(42, 585, 940, 105)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {ATTR_PICTURE(IMG_HELP), Bounds(54, 596, 20, 20)}},
    {.Widget = WIDGET_LABEL, .Text = STR_PROFILE_HELP, .Look = {kHeadingText, Bounds(80, 594, 600, 24)}},
    {.Widget = WIDGET_LABEL, .Text = STR_PROFILE_LEGEND, .Look = {kBodyText, Bounds(80, 624, 890, 60)}},
    // The two function keys, for a user who has only the mouse.
    {.Id = SaveProfileButton,
     .Widget = WIDGET_BUTTON,
     .Text = STR_PROFILE_SAVE_BUTTON,
     .Look = {kButtonStyle, Bounds(317, 492, 330, 35)}},
    {.Id = SaveReportButton,
     .Widget = WIDGET_BUTTON,
     .Text = STR_PROFILE_REPORT_BUTTON,
     .Look = {kButtonStyle, Bounds(655, 492, 330, 35)}},
};

void Tell(EFI_STRING_ID message) {
  ShowMessageBoxByIds(STR_PROFILE_TITLE, message, MESSAGE_BOX_OK);
}

EFI_STRING_ID ImportMessage(EFI_STATUS status) {
  switch (status) {
    case EFI_SUCCESS:
      return STR_PROFILE_LOADED;
    case kUserProfileDamaged:
      return STR_PROFILE_DAMAGED;
    case kUserProfileOtherPlatform:
      return STR_PROFILE_OTHER_PLATFORM;
    case kUserProfileOtherProcessor:
      return STR_PROFILE_OTHER_PROCESSOR;
    case kUserProfileOtherVersion:
      return STR_PROFILE_OTHER_VERSION;
    default:
      return STR_PROFILE_LOAD_FAILED;
  }
}

// Nothing when the user gave none, or one that would not stay a name within the folder.
std::optional<std::u16string> AskFileName(EFI_STRING_ID prompt) {
  std::u16string name;
  if (!ShowEditBox(gHiiHandle, STR_PROFILE_TITLE, prompt, name, kLongestName) || name.empty())
    return std::nullopt;
  if (name.find_first_of(u"\\/:*?\"<>|") == name.npos && std::ranges::min(name) >= u' ') return name;
  Tell(STR_PROFILE_SAVE_FAILED);
  return std::nullopt;
}

class UserProfilePage {
 public:
  explicit UserProfilePage(USER_PROFILE_TRANSFER transfer)
      : transfer_(transfer),
        browser_(FileBrowser::Drives::Usb, kProfileExtensions,
                 [this](const std::u16string& path) { LoadProfile(path); }) {}

  bool HasDrives() const { return browser_.HasDrives(); }

  // Returns when the user has left, with the page before on the screen again.
  void Run() {
    const Ref before(gCurrentPageNode.Get());
    const ScopedValue lists_call_their_handlers(gModalDialogOpen, false);
    ShowAsCurrentPage(*Build());
    CDesktop::GetInstance().RunModalLoop();
    if (before) ShowAsCurrentPage(*before);
  }

 private:
  Ref<LAYOUT_NODE> Build() {
    const Ref page = BuildUtilityPage(browser_, ConfirmLeaveUserProfile);
    AppendUtilityRows(*page, kRows);
    FindNodeById(*page, UtilityTitle)->SetText(GetText(STR_PROFILE_TITLE));
    FindNodeById(*page, UtilityHeading)->SetText(GetText(STR_PROFILE_DESCRIPTION));
    FindNodeById(*page, UtilityModel)->SetText(GetText(STR_UPDATE_MODEL) + settings::kBoardModel);
    FindNodeById(*page, UtilityVersion)->SetText(GetText(STR_UPDATE_VERSION) + settings::kVersion);
    FindNodeById(*page, UtilityDate)->SetText(GetText(STR_UPDATE_DATE) + settings::kDate);
    FindNodeById(*page, SaveProfileButton)->Item.OnActivate = [this] { SaveProfile(); };
    FindNodeById(*page, SaveReportButton)->Item.OnActivate = [this] { SaveReport(); };
    page->Item.OnEvent = [this](LAYOUT_NODE&, CONTROL_EVENT& event) { UserProfileKeyHandler(event); };
    return page;
  }

  static void ConfirmLeaveUserProfile() {
    if (ShowMessageBoxWithText(STR_PROFILE_CONFIRM_EXIT, u"", MESSAGE_BOX_YES_NO) == kButtonOkOrYes)
      CDesktop::GetInstance().QuitModalLoop();
  }

  // A driver's callback is waiting for this page, so of the setup's hot keys only the screenshot works.
  void UserProfileKeyHandler(CONTROL_EVENT& event) {
    const bool is_key = event.Code < CONTROL_EVENT_TICK;
    if (!is_key) return;
    const KEY_DATA_RECORD key = CDesktop::GetInstance().GetLastKey();
    if (key.ScanCode == SCAN_ESC || key.ScanCode == SCAN_F12) return;
    event.Handled = key.ScanCode == SCAN_F2 || IsSetupHotKey(key);
    if (key.ScanCode != SCAN_F2) return;
    const bool with_control =
        (key.KeyShiftState & (EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED)) != 0;
    with_control ? SaveReport() : SaveProfile();
  }

  void LoadProfile(const std::u16string& path) {
    if (ShowMessageBoxByIds(STR_PROFILE_TITLE, STR_PROFILE_CONFIRM_LOAD, MESSAGE_BOX_YES_NO) !=
        kButtonOkOrYes)
      return;
    const std::optional<Buffer> profile = ReadWholeFile(OpenFileOnVolume(browser_.Volumes(), path));
    if (!profile) return Tell(STR_PROFILE_READ_FAILED);
    size_t size = profile->size();
    void* data = profile->data();
    const EFI_STATUS status = transfer_(USER_PROFILE_IMPORT, &size, &data);
    if (status == EFI_SUCCESS) gResetOnExit = true;
    Tell(ImportMessage(status));
  }

  void SaveProfile() {
    const std::optional<std::u16string> name = AskFileName(STR_PROFILE_ASK_NAME);
    if (!name) return;
    size_t size = 0;
    void* data = nullptr;
    if (transfer_(USER_PROFILE_EXPORT, &size, &data) != EFI_SUCCESS || data == nullptr)
      return Tell(STR_PROFILE_SAVE_FAILED);
    Save(*name + u".CMO", Buffer(data, size));
  }

  void SaveReport() {
    const std::optional<std::u16string> name = AskFileName(STR_PROFILE_ASK_REPORT_NAME);
    const std::u16string report = name ? BuildSettingsReportText() : u"";
    if (!report.empty()) Save(*name + u"_setting.txt", BytesOfElements(report));
  }

  void Save(const std::u16string& name, ByteSpan content) {
    const EFI_STATUS status = ReplaceFile(browser_.Volumes(), browser_.Folder(), name, content);
    browser_.ListFolder();
    if (EFI_ERROR(status))
      return Tell(status == EFI_WRITE_PROTECTED ? STR_USB_NTFS_UNSUPPORTED : STR_PROFILE_SAVE_FAILED);
    ShowMessageBoxWithText(STR_PROFILE_SAVED,
                           FormatText(GetText(STR_PROFILE_SAVED_AS), browser_.Folder() + name),
                           MESSAGE_BOX_OK);
  }

  USER_PROFILE_TRANSFER transfer_;
  FileBrowser browser_;
};

}  // namespace

EFI_STATUS RunUserProfileAddOn(USER_PROFILE_TRANSFER transfer) {
  UserProfilePage page(transfer);
  if (!page.HasDrives()) {
    ShowMessageBoxByIds(STR_PROFILE_CANNOT_START, STR_PROFILE_NEEDS_USB, MESSAGE_BOX_OK);
    return EFI_LOAD_ERROR;
  }
  page.Run();
  return EFI_SUCCESS;
}
