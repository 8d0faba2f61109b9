#include "post/post_manager.h"

#include <algorithm>

#include "engine/boot_lists.h"
#include "engine/library/hii.h"
#include "engine/library/languages.h"
#include "engine/text/post_message_area.h"
#include "platform/support/protocols.h"
#include "post/boot/boot_logo_status.h"
#include "post/flow/boot_flow.h"
#include "post/graphics/boot_graphics_table.h"
#include "post/graphics/progress_bar.h"
#include "post/popups/popups.h"
#include "post/screen/post_screen.h"

namespace {

POST_UI_PROVIDER_PROTOCOL* gPostUiProvider = nullptr;

// gLanguages as a provider sees it. It may keep the pointers.
std::vector<SHARED_LANGUAGE> gSharedLanguages;
size_t gLanguageCount = 0;

EFI_STATUS WriteMessage(const char16_t* text, bool new_line) {
  if (!gPostMessagesEnabled) return EFI_UNSUPPORTED;
  if (gST->ConOut == nullptr) return EFI_NOT_READY;
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  WritePostMessage(text, new_line);
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostMessage(const char16_t* text) {
  return WriteMessage(text, true);
}

EFI_STATUS ShowPostMessageEx(const char16_t* text, size_t mode) {
  return mode == kPostMessageContinue ? WriteMessage(text, false) : EFI_UNSUPPORTED;
}

EFI_STATUS SetPostCursorPosition(size_t column, size_t row) {
  if (column >= gScreenColumns || row >= gScreenRows) return EFI_UNSUPPORTED;
  gPostMessageArea.CursorColumn = column;
  gPostMessageArea.CursorRow = row;
  return EFI_SUCCESS;
}

EFI_STATUS GetPostCursorPosition(size_t* column, size_t* row) {
  if (column == nullptr || row == nullptr) return EFI_INVALID_PARAMETER;
  *column = std::min(gPostMessageArea.CursorColumn, gScreenColumns - 1);
  *row = std::min(gPostMessageArea.CursorRow, gScreenRows - 1);
  return EFI_SUCCESS;
}

uint32_t GetPostState() {
  return static_cast<uint32_t>(gPostState);
}

EFI_STATUS SetPostMessageAttribute(uint8_t attribute) {
  gPostMessageAttribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS GetPostMessageAttribute(uint8_t* attribute) {
  if (attribute == nullptr) return EFI_INVALID_PARAMETER;
  *attribute = gPostMessageAttribute;
  return EFI_SUCCESS;
}

// A member that the provider serves when there is one.
template <auto ProviderMember, auto BuiltIn, typename... Arguments>
EFI_STATUS Delegated(Arguments... arguments) {
  if (POST_UI_PROVIDER_PROTOCOL* provider = ConnectPostUiProvider())
    return (provider->*ProviderMember)(arguments...);
  return BuiltIn(arguments...);
}

// The same for a popup, which needs the console and, when it is our own, the text screen.
template <auto ProviderMember, auto BuiltIn, typename... Arguments>
EFI_STATUS Popup(Arguments... arguments) {
  if (gST->ConOut == nullptr) return EFI_NOT_READY;
  if (POST_UI_PROVIDER_PROTOCOL* provider = ConnectPostUiProvider())
    return (provider->*ProviderMember)(arguments...);
  LeaveLogoScreenForPopup();
  return BuiltIn(arguments...);
}

// On the POST text screen the box leaves no trace, in the messages or in the POST image.
EFI_STATUS RunMessageBoxOverPostScreen(const char16_t* title, const char16_t* message, MESSAGE_BOX_TYPE type,
                                       uint8_t* result) {
  if (gPostState != POST_STATE_TEXT_SCREEN) return RunMessageBox(title, message, type, result);
  const auto graphics = CopyFromScreen(0, 0, GetGraphicsResolution());
  auto text = SaveScreen();
  const EFI_STATUS status = RunMessageBox(title, message, type, result);
  RestoreScreen(std::move(text));
  if (graphics) CopyToScreen(*graphics);
  return status;
}

EFI_STATUS ShowPostMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID legend,
                        POST_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
  if (gPostState < POST_STATE_WAITING_FOR_KEYS) return EFI_NOT_READY;
  return Popup<&POST_UI_PROVIDER_PROTOCOL::ShowPostMenu, RunPostMenu>(strings, title, legend, items, count,
                                                                      selection);
}

EFI_STATUS InvalidateBootLogo() {
  InvalidateBgrtStatus();
  return EFI_SUCCESS;
}

// Returns the status of the last value.
EFI_STATUS ShareValues(POST_UI_PROVIDER_PROTOCOL& provider) {
  gSharedLanguages.clear();
  for (const LANGUAGE_ENTRY& language : gLanguages)
    gSharedLanguages.push_back({.Code = language.Code.c_str(),
                                .UnicodeCode = language.UnicodeCode.c_str(),
                                .Name = language.Name.c_str(),
                                .Token = language.Token});
  gLanguageCount = gSharedLanguages.size();

  provider.SetSharedValue(SHARED_HII_HANDLE, true, gHiiHandle, nullptr);
  provider.SetSharedValue(SHARED_LANGUAGES, true, gSharedLanguages.data(), &gLanguageCount);
  provider.SetSharedValue(SHARED_GRAPHICS_OUTPUT, true, gGraphicsOutput, nullptr);
  provider.SetSharedValue(SHARED_POST_STATE, true, nullptr, &gPostState);
  provider.SetSharedValue(SHARED_QUIET_BOOT_ACTIVE, true, nullptr, &gQuietBootActive);
  provider.SetSharedValue(SHARED_POST_SCREEN_SETTINGS, true, nullptr, &gPostScreenSettings);
  provider.SetSharedValue(SHARED_NEXT_FREE_BOOT_OPTION, true, nullptr, &gNextFreeBootOptionNumber);
  provider.SetSharedValue(SHARED_NEXT_FREE_DRIVER_OPTION, true, nullptr, &gNextFreeDriverOptionNumber);
  provider.SetSharedValue(SHARED_BGRT_TABLE, true, nullptr, &gBgrtTable);
  return provider.SetSharedValue(SHARED_BGRT_KEY, true, nullptr, &gBgrtKey);
}

// The members as this driver gives them; the graphical setup replaces some of them while it runs.
constexpr POST_MANAGER_PROTOCOL kOwnMembers = {
    .RunPostAndBoot = RunPostAndBoot,
    .ShowPostMessage = ShowPostMessage,
    .ShowPostMessageEx = ShowPostMessageEx,
    .DrawGraphicText = DrawGraphicText,
    .ShowPostMessageBox = Popup<&POST_UI_PROVIDER_PROTOCOL::ShowPostMessageBox, RunMessageBoxOverPostScreen>,
    .SwitchToPostTextScreen = SwitchToPostTextScreen,
    .SetPostCursorPosition = SetPostCursorPosition,
    .GetPostCursorPosition = GetPostCursorPosition,
    .StartProgressBar = Delegated<&POST_UI_PROVIDER_PROTOCOL::StartProgressBar, StartProgressBar>,
    .StepProgressBar = Delegated<&POST_UI_PROVIDER_PROTOCOL::StepProgressBar, StepProgressBar>,
    .GetPostState = GetPostState,
    .ShowInfoBox = Popup<&POST_UI_PROVIDER_PROTOCOL::ShowInfoBox, RunInfoBox>,
    .SetPostMessageAttribute = SetPostMessageAttribute,
    .ShowPostMenu = ShowPostMenu,
    .ShowMessageBoxWithKeys =
        Popup<&POST_UI_PROVIDER_PROTOCOL::ShowMessageBoxWithKeys, RunMessageBoxWithKeys>,
    .ShowProgressMessageBox =
        Popup<&POST_UI_PROVIDER_PROTOCOL::ShowProgressMessageBox, RunProgressMessageBox>,
    .GetPostMessageAttribute = GetPostMessageAttribute,
    .ShowTextEntryBox = Popup<&POST_UI_PROVIDER_PROTOCOL::ShowTextEntryBox, RunTextEntryBox>,
};

}  // namespace

POST_MANAGER_PROTOCOL gPostManager = kOwnMembers;

BOOT_LOGO_INVALIDATE_PROTOCOL gBootLogoInvalidate = {InvalidateBootLogo};

void ResetPostManager() {
  gPostManager = kOwnMembers;
  gPostUiProvider = nullptr;
  gSharedLanguages.clear();
  gLanguageCount = 0;
}

POST_UI_PROVIDER_PROTOCOL* ConnectPostUiProvider() {
  if (gPostUiProvider == nullptr) gPostUiProvider = LocateProtocol<POST_UI_PROVIDER_PROTOCOL>();
  if (gPostUiProvider == nullptr) return nullptr;
  const EFI_STATUS status = ShareValues(*gPostUiProvider);
  gPostUiProvider->Initialize(gImageHandle, gST);
  return EFI_ERROR(status) ? nullptr : gPostUiProvider;
}
