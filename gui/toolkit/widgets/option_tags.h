// The tags with which a form's option texts control how a list or a drop-down shows them. A text too short
// for its tag is plain text.
#pragma once

#include "gui/toolkit/widgets/item_value.h"

// "[:C LL AARRGGBB AARRGGBB]text": LL characters of text, in a colour and on a background of their own.
struct ColorTag {
  std::u16string_view Text;
  uint32_t TextColor;
  uint32_t Background;
};
std::optional<ColorTag> ParseColorTag(std::u16string_view option);

// "[:K LL C    ]text" as the last of three options is no option. Unless K is 'N', the drop-down shows LL
// characters of the text in place of its box, in red when C is 'R'.
struct StatusTag {
  std::u16string_view Text;
  uint32_t TextColor;
};
bool HasDropDownTag(std::u16string_view option);
std::optional<StatusTag> FindStatusTag(const ITEM_OPTION_LIST& list);

// The options that get a row: all but a drop-down tag.
size_t CountSelectableOptions(const ITEM_OPTION_LIST& list);
