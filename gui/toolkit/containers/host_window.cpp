#include "gui/toolkit/containers/host_window.h"

#include <algorithm>

#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/palette.h"

namespace {

constexpr int32_t kBorder = 2;
constexpr int32_t kTitlesPerHeight = 5;
constexpr gfx::Color kBlankColor = 0xFFEFEFEF;
// The size comes from another driver, and decides an allocation.
constexpr uint32_t kLargestSide = 2048;

}  // namespace

CHostWindow::CHostWindow(CView& parent, ON_SCREEN_KEYBOARD_PROTOCOL& client)
    : CControl(parent), client_(client), picture_(Content().CreateChild()) {
  GetView().SetBackgroundColor(palette::kOrange);
  picture_.SetBackgroundColor(kBlankColor);
  picture_.SetPointerTarget(true);
}

void CHostWindow::UpdateFromClient(std::span<const uint32_t> pixels) {
  uint32_t top = 0;
  uint32_t left = 0;
  uint32_t client_width = 0;
  uint32_t client_height = 0;
  client_.GetPosition(&client_, 0, &top, &left);
  client_.GetSize(&client_, &client_width, &client_height);
  if (std::max({top, left, client_width, client_height}) > kLargestSide) return;

  const auto width = static_cast<int32_t>(client_width);
  const auto height = static_cast<int32_t>(client_height);
  if (height != 0) title_height_ = height / kTitlesPerHeight;
  GetView().SetPosition(static_cast<int32_t>(left) - kBorder, static_cast<int32_t>(top) - title_height_);
  GetView().SetSize(width + 2 * kBorder, height + title_height_ + kBorder);
  picture_.SetPosition(kBorder, title_height_);
  picture_.SetSize(width, height);

  std::vector<uint32_t> frame(size_t{client_width} * client_height);
  if (frame.empty()) return;
  if (pixels.empty()) {
    uint32_t* buffer = frame.data();
    client_.GetFrame(&client_, &buffer);
  } else {
    std::copy_n(pixels.begin(), std::min(pixels.size(), frame.size()), frame.begin());
  }
  // The top byte of a Blt pixel is reserved, and usually 0.
  for (uint32_t& pixel : frame) pixel |= palette::kBlack;
  picture_.SetDrawImage(true);
  picture_.SetImageFromMemory(
      {reinterpret_cast<const uint8_t*>(frame.data()), frame.size() * sizeof(uint32_t)},
      ON_SCREEN_KEYBOARD_PROTOCOL::kGuid);
}

void CHostWindow::OnPointerDown(const PointerEvent& event) {
  pressed_ = true;
  SetDragMode(event.Hit == &GetView() ? DragMode::Move : DragMode::None);
  CControl::OnPointerDown(event);
}

void CHostWindow::OnPointerUp(const PointerEvent& event) {
  CControl::OnPointerUp(event);
  SetDragMode(DragMode::None);
  pressed_ = false;
  KeepOnScreen();
  client_.SetPosition(&client_, 0, static_cast<uint32_t>(picture_.GetAbsoluteY()),
                      static_cast<uint32_t>(picture_.GetAbsoluteX()));
}

void CHostWindow::KeepOnScreen() {
  if (gScreenWidth == 0 || gScreenHeight == 0) return;
  CView& view = GetView();
  view.SetPosition(std::max(std::min(view.GetX(), gScreenWidth - view.GetWidth()), 0),
                   std::max(std::min(view.GetY(), gScreenHeight - view.GetHeight()), 0));
}
