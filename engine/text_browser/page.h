// One form on the text screen, in its six frames.
#pragma once

#include "engine/text_browser/main_frame.h"

class BROWSER_PAGE : public BROWSER_OBJECT {
 public:
  // In the layout of gFrameLayout.
  explicit BROWSER_PAGE(const PAGE_INFO& info);

  const PAGE_INFO& Info() const { return info_; }
  MainFrame& Main() { return main_; }

  bool IsControlEditActive() const;

  EFI_STATUS Draw() override;

  // Offers the action to each frame.
  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  void UpdateHelpText();

  const PAGE_INFO& info_;
  MainFrame main_;
  TextFrame title_;
  TextFrame help_;
  TextFrame navigation_help_;
  TabFrame tabs_;
  TextFrame status_;
  const std::array<BROWSER_FRAME*, 6> frames_ = {&main_, &title_, &help_, &navigation_help_,
                                                 &tabs_, &status_};
};
