#include "gui/toolkit/core/overlays.h"

#include "generated/pictures.h"
#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/palette.h"
#include "gui/toolkit/widgets/picture.h"

namespace {

constexpr int32_t kCursorSize = 32;

class CCursor : public CController {
 public:
  explicit CCursor(CView& screen) : CController(screen) {
    GetView().SetSize(kCursorSize, kCursorSize);
    GetView().SetDrawImage(true);
  }
};

class CToolTip : public CController {
 public:
  explicit CToolTip(CView& screen) : CController(screen), text_(Create<CTextView>(GetView())) {
    GetView().SetBackgroundColor(palette::kWhite);
    GetView().SetVisible(false);
    text_.SetFontSize(ScaleY(kFontSize));
    text_.SetMargins(kBorder, 0);
    text_.GetView().SetForegroundColor(palette::kBlack);
    text_.GetView().SetAutoHeight(true);
    text_.GetView().SetPosition(kBorder, kBorder);
  }

  void SetText(std::u16string_view text, int32_t width) {
    CView& label = text_.GetView();
    label.SetWidth(width != 0 ? width - 2 * kBorder
                              : std::min(text_.MeasureText(text) + 2 * kBorder, ScaleX(kWidestText)));
    text_.SetText(text);
    GetView().SetSize(label.GetWidth() + 2 * kBorder, label.GetHeight() + 2 * kBorder);
  }

 private:
  static constexpr int32_t kFontSize = 12;
  static constexpr int32_t kBorder = 3;
  static constexpr int32_t kWidestText = 300;

  CTextView& text_;
};

Weak<CView> gCursor;
Weak<CView> gToolTip;
bool gCursorWanted = true;
bool gCursorSuspended = false;

void ShowCursorAsAsked() {
  if (gCursor) gCursor->SetVisible(gCursorWanted && !gCursorSuspended);
}

}  // namespace

void CreateOverlays(CView& screen) {
  gToolTip = &Create<CToolTip>(screen).GetView();
  gCursor = &Create<CCursor>(screen).GetView();
  gCursorWanted = true;
  gCursorSuspended = false;
  SetCursorShape(CursorShape::Arrow);
  MoveCursor({screen.GetWidth() / 2, screen.GetHeight() / 2});
}

void MoveCursor(gfx::Point position) {
  if (gCursor) gCursor->SetPosition(position.X, position.Y);
}

void SetCursorShape(CursorShape shape) {
  if (gCursor)
    gCursor->SetImageById(GUI_IMAGE_PACKAGE_GUID,
                          shape == CursorShape::Hand ? IMG_CURSOR_HAND : IMG_CURSOR_ARROW);
}

void SetCursorVisible(bool visible) {
  gCursorWanted = visible;
  ShowCursorAsAsked();
}

void SetCursorSuspended(bool suspended) {
  gCursorSuspended = suspended;
  ShowCursorAsAsked();
}

void ShowToolTipAtPointer(std::u16string_view text, int32_t width) {
  if (!gToolTip) return;
  static_cast<CToolTip*>(gToolTip->GetController())->SetText(text, width);
  const CView& screen = *gToolTip->GetParent();
  const int32_t below = gCursor->GetY() + kCursorSize;
  const bool fits_below = below + gToolTip->GetHeight() <= screen.GetHeight();
  gToolTip->SetPosition(std::min(gCursor->GetX(), screen.GetWidth() - gToolTip->GetWidth()),
                        fits_below ? below : gCursor->GetY() - gToolTip->GetHeight());
  gToolTip->SetVisible(true);
}

void HideToolTip() {
  if (gToolTip) gToolTip->SetVisible(false);
}
