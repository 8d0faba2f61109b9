// The bar of the main pages. On a page below one of them, it shows that one alone.
#pragma once

#include "engine/text_browser/controls/control.h"

class PAGE_TAB_CONTROL : public CONTROL {
 public:
  // For the page that `info` names.
  PAGE_TAB_CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors);

  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  // The tabs that fit on the bar together, from First to the one before End.
  struct Group {
    size_t First;
    size_t End;
  };

  void Paint() override;

  // With a blank on either side.
  std::u16string Caption(size_t tab) const;
  size_t RoomForTabs() const;
  Group GroupOfSelectedTab() const;

  std::vector<uint16_t> tab_pages_;
  size_t selected_ = 0;
  bool on_sub_page_ = false;
};
