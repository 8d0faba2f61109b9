#include "engine/text_browser/browser_state.h"

#include "engine/text_browser/application.h"

namespace {

BROWSER_PAGE* CurrentPage() {
  return gBrowserApplication ? gBrowserApplication->CurrentPage() : nullptr;
}

}  // namespace

std::optional<size_t> GetTextBrowserPageIndex() {
  if (!gBrowserApplication) return std::nullopt;
  return gBrowserApplication->CurrentPageId();
}

bool IsControlEditActive() {
  return CurrentPage() != nullptr && CurrentPage()->IsControlEditActive();
}

void RequestTextBrowserRedraw() {
  if (gBrowserApplication) gBrowserApplication->PageChanged = true;
}

void RebuildTextBrowserPages() {
  if (gBrowserApplication) gBrowserApplication->InvalidatePages();
}

void CleanUpTextBrowser(bool nested) {
  if (!nested) gBrowserApplication.reset();
  if (gBrowserApplication) gBrowserApplication->ExitRequest = false;
}
