/*
 * Checks the small text helpers: language matching, texts read and written per language, the space
 * that wide glyphs take, and the password encoding. The string tests register the driver's texts
 * first, since the lookups through gHiiHandle need them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/library/glyphs.h"
#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "engine/library/password_encoding.h"
#include "generated/strings.h"
#include "platform/support/variables.h"
#include "platform/uefi/hii.h"
#include "tests/support/reference_board.h"

TEST(Languages, BestMatch) {
  EXPECT_EQ(MatchBestLanguage("fr-FR;en-US", {"en-GB"}), "en-US");
  EXPECT_EQ(MatchBestLanguage("en-US;en-GB", {"en"}), "en-US");
  // For a region that is not offered, British English wins over American although it stands
  // second.
  EXPECT_EQ(MatchBestLanguage("en-US;en-GB", {"en-AU"}), "en-GB");
  // Wishes are tried in order: Korean and the empty one match nothing, and the third is itself a
  // list whose first entry fits.
  EXPECT_EQ(MatchBestLanguage("en-US;fr-FR", {"ko-KR", "", "fr;de"}), "fr-FR");
  EXPECT_EQ(MatchBestLanguage("en-US", {"chs"}), std::nullopt);
}

TEST(HiiStrings, EnglishStandsInUntilThePlatformNamesALanguage) {
  RegisterDriverStrings();
  EXPECT_EQ(GetText(STR_LANGUAGE_NAME), u"English");
  WriteVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, BytesOf("de"));
  EXPECT_EQ(GetText(STR_LANGUAGE_NAME), u"Deutsch");
  EXPECT_EQ(GetHiiString(OwnStringsHandle(), STR_LANGUAGE_NAME, "ko-KR"), u"한국어");
  EXPECT_EQ(GetHiiString(gHiiHandle, 0x7FFF), std::nullopt);
}

TEST(HiiStrings, NewStringsReachEveryLanguage) {
  RegisterDriverStrings();
  const std::u16string long_text(1000, u'x');
  // Id 0 asks for a new string. Though given for one language, the text has to show in the others
  // as well.
  const EFI_STRING_ID only_french = SetStringForLanguage(gHiiHandle, 0, "fr-CA", long_text);
  EXPECT_EQ(GetHiiString(gHiiHandle, only_french, "ja-JP"), long_text);

  const EFI_STRING_ID everywhere = NewStringAllLanguages(gHiiHandle, u"all");
  SetStringForLanguage(gHiiHandle, everywhere, "en-US", u"English only");
  EXPECT_EQ(GetHiiString(gHiiHandle, everywhere, "ru-RU"), u"all");
  EXPECT_EQ(SetStringForLanguage(gHiiHandle, everywhere, "it-IT", u"none"), kFailedStringId);
}

TEST(Glyphs, WideOnesTakeTwoCells) {
  EXPECT_EQ(GetStringGlyphWidth(u"ab"), 38U);
  EXPECT_EQ(GetStringCells(u"a한"), 3U);
}

// Wide glyphs need room too: the row is the whole text in the foreground, and nothing of the page around it.
TEST(Glyphs, ARenderedRowHoldsTheTextAndNoMore) {
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL white{0xFF, 0xFF, 0xFF, 0}, black{};
  const auto row = RenderStringToBitmap(u"a한b한", white, black);
  ASSERT_TRUE(row);
  // The letters take one cell each and the two wide glyphs two each, which makes 6.
  EXPECT_EQ(row->Width, 6 * EFI_GLYPH_WIDTH);
  EXPECT_EQ(row->Height, size_t{EFI_GLYPH_HEIGHT});
  EXPECT_EQ(row->Pixels.size(), row->Width * row->Height);
  EXPECT_TRUE(std::ranges::all_of(row->Pixels, [&](const auto& pixel) { return pixel.Red == white.Red; }));
}

// Stored passwords depend on these values.
TEST(PasswordEncoding, IgnoresCaseAndDependsOnPosition) {
  // The same letter comes twice, in both cases, yet gives 0xDB74 and 0xB62B: with case ignored,
  // only the position tells them apart.
  std::u16string password = u"aA1";
  EncodePassword(password);
  EXPECT_EQ(password, (std::u16string{0xDB74, 0xB62B, 0x91AE}));
}
