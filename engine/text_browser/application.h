// The text browser: a page for each form, the way between them, and setup's hot keys and click areas.
//
// The product does not start it. Whoever does puts one into gBrowserApplication and, until ExitRequest is
// set, offers each action to HandlePageAction and then to HandleAction, draws, and flushes the screen.
#pragma once

#include "engine/text_browser/page.h"
#include "engine/text_browser/page_history.h"
#include "engine/variables/variable_cache.h"

class BROWSER_APPLICATION : public BROWSER_OBJECT, private VariableCacheListener {
 public:
  enum class Navigation { None, Tab, Submenu };

  // Requests to the loop: the page must be drawn anew; the whole screen must, because something else has had
  // it; browsing is to end.
  bool PageChanged = true;
  bool RedrawAll = false;
  bool ExitRequest = false;
  // How the page was reached, until it has been drawn.
  Navigation NavigationKind = Navigation::None;

  // The setup tables have been built, and the screen's layout set.
  BROWSER_APPLICATION();
  ~BROWSER_APPLICATION() override;
  BROWSER_APPLICATION(const BROWSER_APPLICATION&) = delete;
  BROWSER_APPLICATION& operator=(const BROWSER_APPLICATION&) = delete;

  uint16_t CurrentPageId() const { return current_page_; }
  // Null for the root page, and for a form that has been withdrawn.
  BROWSER_PAGE* CurrentPage() const { return FindPage(current_page_); }

  // Both ignore a page that is not there. `question_id` gets the focus unless it is 0.
  void OpenTab(uint16_t page_id);
  void OpenSubmenu(uint16_t page_id, EFI_QUESTION_ID question_id = 0);

  // Goes back or, from a main page, offers to leave setup.
  void LeavePage();

  // The pages are built anew as soon as none of their handlers is running.
  void InvalidatePages() { pages_are_stale_ = true; }

  // Draws the current page.
  EFI_STATUS Draw() override;
  EFI_STATUS HandlePageAction(INPUT_ACTION& action);
  // The hot keys and the click areas.
  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  void OnLanguageChanged() override { PageChanged = true; }
  void OnValuesReplaced() override;

  BROWSER_PAGE* FindPage(size_t page_id) const {
    return page_id < pages_.size() ? pages_[page_id].get() : nullptr;
  }
  void BuildPages();
  void RebuildStalePages();

  void ShowPage(uint16_t page_id, Navigation navigation);
  EFI_STATUS GoBack(BROWSER_PAGE& page);
  void RememberMoveFrom(uint16_t page_id);

  std::vector<std::unique_ptr<BROWSER_PAGE>> pages_;
  uint16_t current_page_ = kRootPageId;
  bool pages_are_stale_ = false;
  PageHistory history_;
};

extern std::unique_ptr<BROWSER_APPLICATION> gBrowserApplication;
