// An ordered-list question: a row for each entry, rearranged in a popup with "+" and "-" or by dragging.
#pragma once

#include "engine/text_browser/controls/option_control.h"

class ORDERED_LIST_CONTROL : public OPTION_CONTROL {
 public:
  using OPTION_CONTROL::OPTION_CONTROL;

  size_t GetControlHeight() override;

 private:
  void Paint() override;
  void SyncWithValue() override;
  EFI_STATUS HandlePopupAction(INPUT_ACTION& action) override;
  EFI_STATUS Step(bool) override { return EFI_UNSUPPORTED; }

  // Follows the mouse, and gives the move that a drag asks for.
  ENGINE_ACTION TrackDrag(const INPUT_ACTION& action);
  void MoveOrderedListEntry(bool up);
  void OnOrderChanged();

  bool dragging_ = false;
};
