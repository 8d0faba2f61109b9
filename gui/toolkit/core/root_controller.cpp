#include "gui/toolkit/core/root_controller.h"

#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/core/overlays.h"
#include "gui/toolkit/palette.h"

CRootController& CRootController::GetInstance() {
  static CRootController root;
  return root;
}

bool CRootController::OpenScreen(int32_t width, int32_t height) {
  screen_ = CView::CreateRoot();
  screen_->SetSize(width, height);
  CView& pages = screen_->CreateChild();
  pages.SetSize(width, height);
  pages.SetBackgroundColor(palette::kBlack);
  CreateOverlays(*screen_);
  CDesktop::GetInstance().OpenInput();
  CDesktop::GetInstance().GetPointerDispatcher().SetRootView(&pages);
  return CCompositor::GetInstance().SetRootView(screen_.Get());
}

bool CRootController::ResizeScreen(int32_t width, int32_t height) {
  screen_->SetSize(width, height);
  GetPageLayer().SetSize(width, height);
  return CCompositor::GetInstance().SetRootView(screen_.Get());
}

void CRootController::CloseScreen() {
  CCompositor::GetInstance().SetRootView(nullptr);
  screen_ = nullptr;
  // Only now, so that no widget is told that it loses the focus and commits an edit.
  CDesktop::GetInstance().ClearFocusChain();
}
