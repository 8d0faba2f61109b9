#include "update/internet/release_offer.h"

#include "engine/library/hii_strings.h"
#include "generated/build_settings.h"
#include "generated/strings.h"
#include "gui/setup/frame/pages.h"
#include "gui/toolkit/core/clock.h"
#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/core/timer.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "platform/uefi/simple_text_input.h"
#include "update/flash_page.h"
#include "update/flashing.h"
#include "update/internet/download_progress.h"
#include "update/internet/panel.h"
#include "update/net/completion.h"

namespace {

enum : NodeId { ResultText = 1, FileName, PleaseWait };

// Often enough that Esc acts at once, seldom enough that the keyboard does not slow the download.
constexpr uint64_t kKeyboardPauseMs = 50;

DOWNLOAD_IDX_ENTRY gOfferedRelease;
Weak<LAYOUT_NODE> gOfferPanel;
// Runs while the update page says that the connection stands.
Timer gLinkWatch;

constexpr LAYOUT_ROW kResultRows[] = {
    {.Id = ResultText, .Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(256, 281, 512, 120)}},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CONNECTION_OK,
     .Look = {kRightPanelButton},
     .OnActivate = ShowCurrentPage},
};

void ShowResult(EFI_STRING_ID title, const std::u16string& text) {
  const Ref panel = BuildInternetPanel(title, kResultRows);
  FindNodeById(*panel, ResultText)->SetText(text);
  ShowInternetPanel(*panel);
}

void ShowResult(EFI_STRING_ID title, EFI_STRING_ID text) {
  ShowResult(title, GetText(text));
}

void CloseNetwork(EFI_STRING_ID title, const std::u16string& text) {
  gLinkWatch.Stop();
  DisconnectNetwork();
  SetInternetOnline(false);
  ShowResult(title, text);
}

void CloseNetwork(EFI_STRING_ID title, EFI_STRING_ID text) {
  CloseNetwork(title, GetText(text));
}

// A concentrator that ends the session takes the page offline at once, and not at the next fetch. The
// connection is closed only where nothing can hold the image that it downloaded, which a box may still be
// asking about: the next connection and leaving the utility close it otherwise.
void WatchLink() {
  if (IsNetworkConnected()) return;
  gLinkWatch.Stop();
  SetInternetOnline(false);
  if (IsPageShown(gOfferPanel)) CloseNetwork(STR_CONNECTION_FAILED, STR_CHECK_NETWORK);
}

// Every key typed during the download is read here, and only Esc acts: none may be left to answer the box
// that the end of the download brings before the user has seen it.
bool ReadTypedKeys() {
  bool escape = false;
  while (const auto key = CDesktop::GetInstance().ReadKey()) escape = escape || key->ScanCode == SCAN_ESC;
  return escape;
}

bool IsEscapeTyped() {
  static uint64_t last_look_ms = 0;
  const uint64_t now = NowInMilliseconds();
  if (now - last_look_ms < kKeyboardPauseMs) return false;
  last_look_ms = now;
  return ReadTypedKeys();
}

// What the user can tell the vendor: the archive is fine, but not of a kind that can be unpacked here.
std::u16string RefusalText(const FailureCause& cause) {
  if (cause.Kind == FailureKind::Encrypted) return GetText(STR_UNPACK_ENCRYPTED);
  const auto name = ZipMethodName(cause.Refusal.Method);
  return FormatText(GetText(STR_UNPACK_METHOD),
                    name ? std::u16string(*name) : FormatText(u"%d", cause.Refusal.Method));
}

constexpr uint32_t kHttpNotFound = 404;

struct CauseText {
  FailureKind Kind;
  EFI_STRING_ID Title;
  EFI_STRING_ID Text;
};

constexpr CauseText kCauseTexts[] = {
    {FailureKind::AccountRefused, STR_CONNECTION_FAILED, STR_ACCOUNT_REFUSED},
    {FailureKind::NameNotFound, STR_CONNECTION_FAILED, STR_NAME_NOT_FOUND},
    {FailureKind::SecureRedirect, STR_DOWNLOAD_FAILED, STR_SECURE_REDIRECT},
    {FailureKind::BrokeOff, STR_DOWNLOAD_FAILED, STR_DOWNLOAD_BROKE_OFF},
    {FailureKind::TooLarge, STR_DOWNLOAD_FAILED, STR_DOWNLOAD_TOO_LARGE},
    {FailureKind::Damaged, STR_DOWNLOAD_FAILED, STR_DOWNLOAD_DAMAGED},
};

// The cause where one is known, else what failed.
void CloseNetwork(const FailureCause& cause, EFI_STRING_ID title, EFI_STRING_ID text) {
  if (cause.Kind == FailureKind::HttpStatus)
    return CloseNetwork(cause.HttpStatus == kHttpNotFound ? STR_DOWNLOAD_NOT_FOUND : STR_DOWNLOAD_FAILED,
                        FormatText(GetText(STR_HTTP_STATUS), cause.HttpStatus));
  if (cause.Kind == FailureKind::Unpackable || cause.Kind == FailureKind::Encrypted)
    return CloseNetwork(STR_UNPACK_FAILED, RefusalText(cause));
  const auto known = std::ranges::find(kCauseTexts, cause.Kind, &CauseText::Kind);
  if (known == std::end(kCauseTexts)) return CloseNetwork(title, text);
  CloseNetwork(known->Title, known->Text);
}

// A link that goes down ends the download at once, as Esc does.
bool ShouldStopDownload() {
  return IsEscapeTyped() || !IsNetworkConnected();
}

EFI_STATUS DownloadWithProgress(MutableByteSpan& image, FailureCause& cause) {
  FindNodeById(*gShownPageNode.Get(), PleaseWait)->SetText(GetText(STR_DOWNLOADING));
  UpdateAllPageValues();
  RunOnePass();
  const DownloadProgressBox box(GetText(STR_DOWNLOAD_BOX_TITLE), GetText(STR_DOWNLOAD_BOX_MESSAGE) + u"\r\n" +
                                                                     GetText(STR_DOWNLOAD_STOP_HINT));
  WaitCanceller canceller(ShouldStopDownload);
  const EFI_STATUS status = DownloadRelease(gOfferedRelease, image, cause);
  ReadTypedKeys();
  // The user's stop, or else the link's: the wait that the link ended ends as the download does.
  if (canceller.HasStopped() && IsNetworkConnected()) return EFI_ABORTED;
  return status == EFI_ABORTED ? EFI_NO_MEDIA : status;
}

void DownloadAndFlashBios() {
  MutableByteSpan image;
  FailureCause cause;
  const EFI_STATUS status = DownloadWithProgress(image, cause);
  if (status == EFI_ABORTED) return CloseNetwork(STR_DOWNLOAD_CANCELLED_TITLE, STR_DOWNLOAD_CANCELLED);
  if (EFI_ERROR(status)) return CloseNetwork(cause, STR_DOWNLOAD_NOT_FOUND, STR_SERVER_FAILED);
  ShowCurrentPage();
  if (FLASH_UPDATE_PROTOCOL* updater = AcceptBiosImage(image, STR_NOT_BOARD_FIRMWARE))
    ConfirmAndFlash(*updater, image, GetText(STR_DOWNLOAD_SUCCEEDED) + u'\n');
}

constexpr LAYOUT_ROW kOfferRows[] = {
    {.Widget = WIDGET_IMAGE_BOX, .Look = {ATTR_PICTURE(IMG_NEW_RELEASE), Bounds(672, 350, 96, 96)}},
    {.Widget = WIDGET_LABEL, .Text = STR_LATEST_BIOS_FILE, .Look = {kPanelPrompt}},
    {.Id = FileName, .Widget = WIDGET_LABEL, .Look = {kHeadingText, Bounds(256, 302, 512, 48)}},
    {.Widget = WIDGET_LABEL, .Text = STR_DOWNLOAD_QUESTION, .Look = {kBodyText, Bounds(256, 360, 400, 72)}},
    {.Id = PleaseWait, .Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(256, 450, 400, 24)}},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CONNECTION_OK,
     .Look = {kLeftPanelButton},
     .OnActivate = DownloadAndFlashBios},
    {.Widget = WIDGET_BUTTON, .Text = STR_CANCEL, .Look = {kRightPanelButton}, .OnActivate = ShowCurrentPage},
};

}  // namespace

void ConnectAndCheckForUpdate(const ConnectionSettings& settings) {
  FailureCause cause;
  if (EFI_ERROR(ConnectNetwork(settings, cause)))
    return CloseNetwork(cause, STR_CONNECTION_FAILED, STR_CHECK_NETWORK);
  CheckBiosUpdateIndex();
}

void CheckBiosUpdateIndex() {
  FailureCause cause;
  if (EFI_ERROR(FetchNewestRelease(gOfferedRelease, cause)))
    return CloseNetwork(cause, STR_DOWNLOAD_NOT_FOUND, STR_SERVER_FAILED);
  SetInternetOnline(true);
  gLinkWatch.Start(1, WatchLink);
  if (gOfferedRelease.Version <= StringToNumber(settings::kVersion, NumberBase::Decimal))
    return ShowResult(STR_UP_TO_DATE_TITLE, STR_UP_TO_DATE);

  const Ref panel = BuildInternetPanel(STR_OFFER_TITLE, kOfferRows);
  FindNodeById(*panel, FileName)->SetText(gOfferedRelease.Name);
  gOfferPanel = panel.Get();
  ShowInternetPanel(*panel);
}
