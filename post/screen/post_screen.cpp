#include "post/screen/post_screen.h"

#include "engine/hooks.h"
#include "engine/text/post_message_area.h"
#include "engine/text/text_layout.h"
#include "generated/board_variables.h"
#include "platform/protocols/post_pictures.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"
#include "platform/uefi/hii.h"
#include "post/boot/boot_logo_status.h"
#include "post/boot/language_list.h"
#include "post/flow/hot_keys.h"
#include "post/graphics/logo.h"
#include "post/graphics/pictures.h"
#include "post/graphics/progress_bar.h"
#include "post/security/passwords.h"

EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl = nullptr;

namespace {

constexpr size_t kLogoModeOffset = offsetof(ENGINE_SETUP_DATA, PostLogoMode);
constexpr uint64_t kKeyPollMilliseconds = 500;

// The logo may have the display at another resolution than the one for which the platform's console laid out
// its text grid, which the console keeps.
std::optional<uint32_t> gConsoleVideoMode;

bool IsLargerThanScreen(TextModeSize console) {
  return console.Columns > gScreenColumns && console.Rows > gScreenRows;
}

void AgreeOnTextSize() {
  const auto console = QueryConsoleSize();
  if (!console) {
    UseSmallScreen();
  } else if (console->Columns < gScreenColumns && console->Rows < gScreenRows) {
    ReflowScreenBufferWidth(console->Columns);
    gScreenColumns = console->Columns;
    gScreenRows = console->Rows;
  } else if (IsLargerThanScreen(*console) && !gQuietBootActive) {
    SetTextModeForScreenSize();
  }
}

void ShowLogoScreen() {
  gConsoleVideoMode = gGraphicsOutput->Mode->Mode;
  gPostState = POST_STATE_LOGO_SCREEN;
  SetConsoleScreenMode(EfiConsoleControlScreenGraphics);
  CallHook(HOOK_DRAW_POST_LOGO, DrawPostLogoHook);
  AllowProgressBarDrawing();
}

// At the corner of the text grid, which the console centres on the display. Returns the rows covered.
size_t DrawPostImage() {
  if (gGraphicsOutput == nullptr) return 0;
  const Resolution screen = GetGraphicsResolution();
  const size_t left = Remaining(screen.Width, EFI_GLYPH_WIDTH * gScreenColumns) / 2;
  const size_t top = Remaining(screen.Height, EFI_GLYPH_HEIGHT * gScreenRows) / 2;
  Resolution image;
  if (const auto file = ReadFvRawSection(kPostImageFile))
    DrawImageFile(*file, PLACEMENT_TOP_LEFT, left, top, false, &image);
  InvalidateBgrtStatus();
  return (image.Height + EFI_GLYPH_HEIGHT - 1) / EFI_GLYPH_HEIGHT;
}

}  // namespace

PostLogoMode ReadPostLogoMode() {
  const ByteVector data = ReadEngineSetupData();
  return data.size() > kLogoModeOffset ? PostLogoMode{data[kLogoModeOffset]} : PostLogoMode::TextScreen;
}

void SetConsoleScreenMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (gConsoleControl != nullptr) gConsoleControl->SetMode(gConsoleControl, mode);
}

void EnsurePostScreenIsSetUp() {
  // Set first: a password prompt in the set-up lets further console notifications run.
  if (std::exchange(gPostScreenSettings.SetUpDone, true)) return;
  SetUpPostScreen();
  LoadHotKeyOptions();
}

void SetUpPostScreen() {
  gConsoleControl = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>();
  LoadLanguageList();
  gQuietBootActive = ReadPostLogoMode() != PostLogoMode::TextScreen;
  if (gST->ConOut != nullptr) AgreeOnTextSize();
  CallPostPasswordCheckHook(CheckPostPassword);

  const bool show_logo = gQuietBootActive && FindGraphicsOutput() != nullptr;
  if (show_logo) ShowLogoScreen();
  if (gST->ConOut != nullptr) {
    if (!show_logo) ShowPostTextScreen();
    CallHook(HOOK_POST_SCREEN_READY);
  }
  StartPostTimer();
}

void RedrawPostScreen() {
  if (gST->ConOut == nullptr) return;
  if (gPostState <= POST_STATE_SETUP_RUNNING) gPostState = POST_STATE_TEXT_SCREEN;

  SetConsoleScreenMode(EfiConsoleControlScreenText);
  const auto console = QueryConsoleSize();
  if (!console) UseSmallScreen();
  if (console && IsLargerThanScreen(*console)) SetTextModeForScreenSize();
  ClearConsole();
  if (gPostState != POST_STATE_TEXT_SCREEN) return InvalidateBgrtStatus();

  MovePostMessageArea(DrawPostImage());
  CallHook(HOOK_POST_SCREEN_REDRAWN);
}

void RestoreConsoleVideoMode() {
  const auto mode = std::exchange(gConsoleVideoMode, std::nullopt);
  if (mode && gGraphicsOutput != nullptr && gGraphicsOutput->Mode->Mode != *mode)
    gGraphicsOutput->SetMode(gGraphicsOutput, *mode);
}

void ShowPostTextScreen() {
  RestoreConsoleVideoMode();
  ClearGraphicsScreen();
  InvalidateBgrtStatus();
  RedrawPostScreen();
}

EFI_STATUS SwitchToPostTextScreen() {
  if (!gPostMessagesEnabled || !gQuietBootActive || FindGraphicsOutput() == nullptr) return EFI_UNSUPPORTED;
  gQuietBootActive = false;
  ShowPostTextScreen();
  return EFI_SUCCESS;
}

void LeaveLogoScreenForPopup() {
  const POST_STATE state = gPostState;
  if (state == POST_STATE_SETUP_RUNNING) return;
  if (state >= POST_STATE_LOGO_SCREEN) SwitchToPostTextScreen();
  if (state >= POST_STATE_WAITING_FOR_KEYS) gPostState = state;
}

void StartPostTimer() {
  if (gPostTimerEvent) return;
  if (EFI_ERROR(CreateTimerEvent(gPostTimerEvent, FirePollPostKeysHook, nullptr, TimerPeriodic,
                                 TimerMilliseconds(kKeyPollMilliseconds))))
    return;
  gBS->SignalEvent(gPostTimerEvent.Get());
}
