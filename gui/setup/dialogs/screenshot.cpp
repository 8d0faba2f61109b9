// F12: saves what the screen shows as a BMP file on a USB drive.
#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_handlers.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/dialogs/message_box.h"
#include "gui/setup/files/file_system.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/widgets/front_end.h"
#include "platform/gfx/bmp_file.h"
#include "platform/support/print.h"
#include "platform/support/scope.h"

namespace {

enum : NodeId { Drives = 1 };

constexpr DialogBand kBand = {.Height = 410, .Left = 256};

constexpr LAYOUT_ROW kRows[] = {
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kRule, Bounds(256, 277, 512, 1)}},
    {.Id = Drives,
     .Widget = WIDGET_LIST_BOX,
     .Look = {kListBoxStyle, Bounds(256, 284, 512, 296), ATTR_FIT_TO_ROWS(false)},
     .ValueType = VALUE_OPTION},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CANCEL,
     .Look = {kDialogButton, At(638, 594)},
     .OnActivate = CloseShownPage},
};

// From the key to the last message. The key works in every other dialog.
bool gCapturing;

std::optional<Buffer> EncodeScreenshot(const gfx::Bitmap& screen) {
  const auto pixel_bytes = static_cast<uint32_t>(screen.Pixels().size_bytes());
  const BMP_HEADER header{.FileSize = static_cast<uint32_t>(sizeof(header)) + pixel_bytes,
                          .Width = static_cast<uint32_t>(screen.Width()),
                          .Height = static_cast<uint32_t>(screen.Height()),
                          .BitsPerPixel = 32,
                          .ImageSize = pixel_bytes};
  std::optional<Buffer> file = Buffer::Allocate(header.FileSize);
  if (!file) return std::nullopt;
  size_t size = CopyBytes(*file, BytesOf(header));
  for (int32_t y = screen.Height(); y-- > 0;)
    size += CopyBytes(MutableByteSpan(*file).subspan(size),
                      BytesOfElements(std::span(screen.Row(y), header.Width)));
  return file;
}

std::optional<size_t> ChooseDrive(const FILE_SYSTEM_LIST& drives) {
  ITEM_OPTION_LIST names;
  for (const FileSystemVolume& drive : drives) names.Options.push_back(drive.UsbNameWithSize);
  const Ref popup = BuildDialog(GetText(STR_SELECT_USB_DRIVE), kBand, kRows);
  FindNodeById(*popup, Drives)->Item.Data = [names] { return names; };
  const ScopedValue chosen(gListPopupChosen, false);
  RunModalPage(*popup);
  return gListPopupChosen ? std::optional<size_t>(gListPopupSelection) : std::nullopt;
}

std::u16string NameOfNow() {
  constexpr int kCentury = 100;
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  return FormatText(u"%02d%02d%02d%02d%02d%02d.BMP", now.Year % kCentury, now.Month, now.Day, now.Hour,
                    now.Minute, now.Second);
}

// What went wrong, if anything.
std::optional<EFI_STRING_ID> WriteScreenshotBmp(File file, const std::optional<Buffer>& content) {
  if (!file) return STR_USB_NTFS_UNSUPPORTED;
  if (content && WriteWholeFile(file, *content)) return std::nullopt;
  file.Delete();
  return STR_USB_OUT_OF_RESOURCES;
}

}  // namespace

void CaptureScreenHotKey() {
  if (gCapturing) return;
  const ScopedValue capturing(gCapturing, true);
  // A list of its own: the page beneath may be working with another.
  const FILE_SYSTEM_LIST volumes = EnumerateFileSystems();
  const FILE_SYSTEM_LIST drives = UsbVolumesOf(volumes);
  if (drives.empty()) {
    ShowMessageBoxByIds(STR_CAPTURE_FAILED, STR_CAPTURE_NEEDS_USB, MESSAGE_BOX_OK);
    return;
  }
  const std::optional<Buffer> content = EncodeScreenshot(*CCompositor::GetInstance().GetBackBuffer());
  const std::optional<size_t> drive = ChooseDrive(drives);
  if (!drive) return;

  const std::u16string path = drives[*drive].Name + NameOfNow();
  if (const auto problem = WriteScreenshotBmp(OpenFileOnVolume(volumes, path, File::kCreate), content)) {
    ShowMessageBoxByIds(STR_CAPTURE_FAILED, *problem, MESSAGE_BOX_OK);
  } else {
    ShowMessageBoxWithText(STR_CAPTURE_SAVED, GetText(STR_IMAGE_SAVED_IN) + u' ' + path, MESSAGE_BOX_OK);
  }
}
