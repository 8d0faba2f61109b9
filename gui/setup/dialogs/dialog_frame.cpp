/*
 * Builds the frame that dialogs share by adding a band, an accent line and a title to a dimmed
 * full-screen page, and then the caller's own rows, which come last so that they lie on top.
 */
#include "gui/setup/dialogs/dialog_frame.h"

#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"

namespace {

constexpr uint8_t kDimming = 0xA0;

constexpr LAYOUT_ROW kRows[] = {
    {.Widget = WIDGET_SLIDING_PAGE, .Look = {kWholeScreen}, .OnClose = CloseShownPage},
    {.Widget = WIDGET_IMAGE_BOX,
     .Look = {kWholeScreen, ATTR_BACKGROUND(palette::WithAlpha(palette::kBlack, kDimming))}},
};

}  // namespace

Ref<LAYOUT_NODE> BuildDialog(std::u16string title, DialogBand band, std::span<const LAYOUT_ROW> rows) {
  const Ref dialog = BuildPage(kRows);
  AppendChildNode(*dialog,
                  {.Widget = WIDGET_IMAGE_BOX,
                   .Look = {Bounds(0, band.Y, 1024, band.Height), ATTR_BACKGROUND(palette::kDialog)}});
  AppendChildNode(*dialog, {.Widget = WIDGET_IMAGE_BOX,
                            .Look = {Bounds(0, band.Y, 1024, 2), ATTR_BACKGROUND(palette::kAccent)}});
  // The title takes up y + 10 to y + 42 of the band: with the default Y of 229 it ends at 271, and
  // a dialog's own rows should start below that.
  AppendChildNode(*dialog, {.Widget = WIDGET_LABEL,
                            .Look = {kTitleText, kMiddle, Bounds(band.Left, band.Y + 10, 600, 32)}})
      .SetText(std::move(title));
  AppendRows(*dialog, rows);
  return dialog;
}
