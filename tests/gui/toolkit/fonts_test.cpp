/*
 * Loads the setup fonts with and without the firmware volume, and checks that lookups always end
 * at a usable typeface and that the string resources need no glyph it lacks.
 */
#include "gui/toolkit/fonts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/built_files.h"
#include "tests/support/reference_board.h"
#include "tools/common/files.h"
#include "tools/common/source_lines.h"

namespace {

TEST(Fonts, FallBackToTheFirstAndThenToTheBuiltInOne) {
  LoadSetupFonts();
  // No volume is mounted yet, so this glyph comes from the built-in font.
  EXPECT_TRUE(FindTypeface(kHeadingFont).HasGlyph(U'A'));
  MountFirmwareVolume();
  LoadSetupFonts();
  EXPECT_NE(&FindTypeface(kHeadingFont), &FindTypeface(kRegularFont));
  EXPECT_EQ(&FindTypeface({}), &FindTypeface(kRegularFont));
}

TEST(Fonts, HoldEveryCharacterOfEveryLanguage) {
  MountFirmwareVolume();
  LoadSetupFonts();
  for (const auto& file : std::filesystem::recursive_directory_iterator(SourcePath("resources/strings"))) {
    if (file.path().extension() != ".txt") continue;
    for (const char16_t character : tools::Utf8ToUtf16(file.path(), tools::ReadTextFile(file.path()))) {
      // Characters below the space, such as line ends, are layout and need no glyph.
      ASSERT_TRUE(character < u' ' || FindTypeface().HasGlyph(character))
          << file.path() << std::hex << +character;
    }
  }
}

}  // namespace
