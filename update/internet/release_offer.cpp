#include "update/internet/release_offer.h"

#include "engine/library/hii_strings.h"
#include "generated/build_settings.h"
#include "generated/strings.h"
#include "gui/setup/frame/pages.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "update/flash_page.h"
#include "update/flashing.h"
#include "update/internet/download_progress.h"
#include "update/internet/panel.h"

namespace {

enum : NodeId { ResultText = 1, FileName, PleaseWait };

DOWNLOAD_IDX_ENTRY gOfferedRelease;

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
  DisconnectNetwork();
  SetInternetOnline(false);
  ShowResult(title, text);
}

void CloseNetwork(EFI_STRING_ID title, EFI_STRING_ID text) {
  CloseNetwork(title, GetText(text));
}

// What the user can tell the vendor: the archive is fine, but not of a kind that can be unpacked here.
std::u16string RefusalText(EFI_STATUS status, const UnzipRefusal& refusal) {
  if (status == EFI_ACCESS_DENIED) return GetText(STR_UNPACK_ENCRYPTED);
  const auto name = ZipMethodName(refusal.Method);
  return FormatText(GetText(STR_UNPACK_METHOD),
                    name ? std::u16string(*name) : FormatText(u"%d", refusal.Method));
}

EFI_STATUS DownloadWithProgress(MutableByteSpan& image, UnzipRefusal& refusal) {
  FindNodeById(*gShownPageNode.Get(), PleaseWait)->SetText(GetText(STR_DOWNLOADING));
  UpdateAllPageValues();
  RunOnePass();
  const DownloadProgressBox box(GetText(STR_DOWNLOAD_BOX_TITLE), GetText(STR_DOWNLOAD_BOX_MESSAGE));
  return DownloadRelease(gOfferedRelease, image, refusal);
}

void DownloadAndFlashBios() {
  MutableByteSpan image;
  UnzipRefusal refusal;
  const EFI_STATUS status = DownloadWithProgress(image, refusal);
  if (status == EFI_UNSUPPORTED || status == EFI_ACCESS_DENIED)
    return CloseNetwork(STR_UNPACK_FAILED, RefusalText(status, refusal));
  if (EFI_ERROR(status)) return CloseNetwork(STR_DOWNLOAD_NOT_FOUND, STR_SERVER_FAILED);
  ShowCurrentPage();
  if (FLASH_UPDATE_PROTOCOL* updater = AcceptBiosImage(image))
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
  if (EFI_ERROR(ConnectNetwork(settings))) return CloseNetwork(STR_CONNECTION_FAILED, STR_CHECK_NETWORK);
  CheckBiosUpdateIndex();
}

void CheckBiosUpdateIndex() {
  if (EFI_ERROR(FetchNewestRelease(gOfferedRelease)))
    return CloseNetwork(STR_DOWNLOAD_NOT_FOUND, STR_SERVER_FAILED);
  SetInternetOnline(true);
  if (gOfferedRelease.Version <= StringToNumber(settings::kVersion, NumberBase::Decimal))
    return ShowResult(STR_UP_TO_DATE_TITLE, STR_UP_TO_DATE);

  const Ref panel = BuildInternetPanel(STR_OFFER_TITLE, kOfferRows);
  FindNodeById(*panel, FileName)->SetText(gOfferedRelease.Name);
  ShowInternetPanel(*panel);
}
