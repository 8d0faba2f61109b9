#include "post/boot/language_list.h"

#include <gtest/gtest.h>

#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "tests/support/reference_board.h"

namespace {

// Whichever language the user reads in, each entry of the board's list is named in its own.
TEST(LanguageList, NamesEachLanguageInItsOwnWhateverTheUserReads) {
  StartDriver();
  LoadLanguageList();
  const std::vector<std::u16string> names = {u"English", u"Français", u"繁體中文", u"简体中文", u"日本語",
                                             u"Deutsch", u"Español",  u"Русский",  u"한국어"};
  ASSERT_EQ(gLanguages.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(gLanguages[i].Name, names[i]);
    for (const LANGUAGE_ENTRY& reader : gLanguages)
      EXPECT_EQ(GetHiiString(gHiiHandle, gLanguages[i].Token, reader.Code), names[i]) << reader.Code;
  }
}

}  // namespace
