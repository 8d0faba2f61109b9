// The pop-up in which the user picks one line of a list.
#pragma once

#include <string>
#include <vector>

#include "platform/protocols/post_manager.h"

struct OptionChoice {
  // EFI_ABORTED after Esc, EFI_UNSUPPORTED after either button and when there was nothing to choose.
  EFI_STATUS Status;
  size_t Row = 0;

  explicit operator bool() const { return Status == EFI_SUCCESS; }
};

OptionChoice RunOptionListPopup(std::u16string title, std::u16string help,
                                std::vector<std::u16string> options);

// Stands in for the post manager's ShowPostMenu. A null `strings` means the driver's own.
EFI_STATUS GuiShowOptionList(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
                             POST_MENU_ITEM* items, uint16_t count, uint16_t* selection);
