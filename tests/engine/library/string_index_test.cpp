/*
 * Builds HII package lists byte by byte and checks which string ids the index can answer from them
 * and which it leaves to the platform. The first tests work on plain bytes, with Text and List as
 * the builders. The fixture's tests then go through a driver's published strings: a text is
 * changed through the platform, through the engine or by a new package, and the next read has to
 * show the change although an index may already exist.
 */
#include "engine/library/string_index.h"

#include <gtest/gtest.h>

#include "engine/library/hii.h"
#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_string.h"
#include "tests/engine/engine_test.h"
#include "tools/common/hii_packages.h"

namespace {

constexpr uint8_t kUcs2Font = 0x15;
constexpr uint8_t kStringsUcs2Font = 0x17;
constexpr uint8_t kExtended2 = 0x31;
constexpr uint8_t kFontBlock = 0x40;
constexpr uint8_t kUnknownBlock = 0x50;

// Adds one block with one terminated text, which takes the next free id. Returning the writer lets
// a test append a deliberately damaged block in the same chain.
ByteWriter& Text(ByteWriter& blocks, std::u16string_view text) {
  return blocks.Write(EFI_HII_SIBT_STRING_UCS2).Utf16String(text);
}

ByteVector List(std::initializer_list<ByteVector> packages) {
  ByteVector joined;
  for (const ByteVector& package : packages) joined.insert(joined.end(), package.begin(), package.end());
  return tools::HiiPackageList({}, joined);
}

// Ids 1 and 2 are the languages' names; each kind of block follows.
ByteVector EveryKindOfBlock() {
  // Ids are counted, not stored: each block moves the count on by the number of texts it holds or
  // skips, so the ids in the remarks below hold only in this order.
  ByteWriter english;
  Text(english, u"English");
  Text(english, u"two");
  english.Write(EFI_HII_SIBT_STRINGS_UCS2).Write(uint16_t{2}).Utf16String(u"three").Utf16String(u"four");
  english.Write(EFI_HII_SIBT_SKIP1).Write(uint8_t{2});                                // 5 and 6
  english.Write(kUcs2Font).Write(uint8_t{1}).Utf16String(u"seven");                   // with a font
  // The length of 8 covers the whole block: two type bytes, the two of the length itself and four
  // of data. A wrong length would shift each id after it.
  english.Write(kExtended2).Write(kFontBlock).Write(uint16_t{8}).Write(uint32_t{0});  // no id
  english.Write(EFI_HII_SIBT_SKIP2).Write(uint16_t{0x100});                           // 8 to 263
  english.Write(kStringsUcs2Font).Write(uint8_t{1}).Write(uint16_t{1}).Utf16String(u"264");
  english.Write(EFI_HII_SIBT_DUPLICATE).Write(EFI_STRING_ID{2});  // 265, the platform's
  english.Write(EFI_HII_SIBT_STRING_SCSU).AsciiString("scsu");    // 266, the platform's
  Text(english, u"267");
  ByteWriter french;
  Text(french, u"Français");
  Text(french, u"deux");
  return List({tools::HiiPackage(EFI_HII_PACKAGE_FORMS, {}), tools::HiiStringPackage("en-US", english.View()),
               tools::HiiStringPackage("fr-FR", french.View())});
}

TEST(StringIndex, PlacesTheIdsOfEachKindOfBlock) {
  // The bytes are a temporary that is gone after this statement, so the index has to keep what
  // Find needs later.
  const StringIndex index = StringIndex::Parse(EveryKindOfBlock());
  EXPECT_EQ(index.Languages(), "en-US;fr-FR");
  const struct {
    const char* Language;
    EFI_STRING_ID Id;
    std::optional<std::u16string> Text;
  } cases[] = {
      {"en-US", 2, u"two"},   {"en-US", 3, u"three"}, {"en-US", 4, u"four"},  {"en-US", 5, {}},
      {"en-US", 7, u"seven"}, {"en-US", 8, {}},       {"en-US", 264, u"264"}, {"en-US", 265, {}},
      {"en-US", 266, {}},     {"en-US", 267, u"267"}, {"en-US", 268, {}},     {"en-US", 0, {}},
      {"fr-FR", 2, u"deux"},  {"fr-FR", 3, {}},       {"fr", 2, {}},          {"de-DE", 2, {}},
  };
  // A language has to match whole: fr finds nothing although fr-FR is there.
  for (const auto& [language, id, text] : cases) EXPECT_EQ(index.Find(language, id), text) << language << id;
}

TEST(StringIndex, LeavesToThePlatformWhatItCannotPlace) {
  ByteWriter cut;
  Text(cut, u"name").Write(EFI_HII_SIBT_STRING_UCS2).Write(u'x');  // no terminator
  ByteWriter unknown;
  // The length of an unknown block can't be told, so the text behind it has no id that could be
  // relied on. Id 1, which comes before it, still works.
  Text(unknown, u"name").Write(kUnknownBlock);
  Text(unknown, u"after");
  ByteWriter first;
  Text(first, u"first");
  const ByteVector list =
      List({tools::HiiStringPackage("en-US", cut.View()), tools::HiiStringPackage("de-DE", unknown.View()),
            tools::HiiStringPackage("fr-FR", first.View()), tools::HiiStringPackage("fr-FR", first.View())});
  const StringIndex index = StringIndex::Parse(list);
  EXPECT_EQ(index.Languages(), "en-US;de-DE;fr-FR;fr-FR");
  EXPECT_EQ(index.Find("en-US", 1), u"name");
  EXPECT_EQ(index.Find("en-US", 2), std::nullopt);
  EXPECT_EQ(index.Find("de-DE", 1), u"name");
  EXPECT_EQ(index.Find("de-DE", 2), std::nullopt);
  // The platform goes on to a second package of a language when the first lacks an id.
  EXPECT_EQ(index.Find("fr-FR", 1), std::nullopt);

  // Forty bytes hold the 20-byte list header and 20 bytes of the first package, which end inside
  // that package's own header.
  const ByteVector short_list(list.begin(), list.begin() + 40);
  EXPECT_EQ(StringIndex::Parse(short_list).Find("en-US", 1), std::nullopt);
}

class FormStrings : public EngineTest {
 protected:
  void Rewrite(EFI_STRING_ID id, const char16_t* text) const {
    gHiiString->SetString(gHiiString, driver.HiiHandle(), id, "en-US", text, nullptr);
  }
};

TEST_F(FormStrings, FollowWhatTheDriverRewrites) {
  const EFI_STRING_ID prompt = driver.AddString(u"Before");
  std::u16string rewritten = u"Opened";
  // The text is captured by reference, so the assignment further down changes what the next
  // callback writes.
  driver.OnCallback = [&](const FormsDriver::Call&) {
    Rewrite(prompt, rewritten.c_str());
    return EFI_SUCCESS;
  };
  Open({ifr::Numeric({1, 0, ifr::kInteractive, ifr::kStore, prompt})});
  EXPECT_EQ(GetHiiString(driver.HiiHandle(), prompt, "en-US"), u"Opened");
  rewritten = u"Changed";
  EXPECT_EQ(Edit(1, 2), EFI_SUCCESS);
  EXPECT_EQ(GetHiiString(driver.HiiHandle(), prompt, "en-US"), u"Changed");

  EXPECT_EQ(SetStringForLanguage(driver.HiiHandle(), prompt, "en-US", u"Our own"), prompt);
  EXPECT_EQ(GetHiiString(driver.HiiHandle(), prompt, "en-US"), u"Our own");

  // A new language comes in a package of its own.
  ByteWriter french;
  Text(french, u"Français");
  // Empty texts fill the ids between the language's name and the prompt, so that the last one
  // lands on the prompt's id.
  for (EFI_STRING_ID id = 2; id < prompt; ++id) Text(french, u"");
  Text(french, u"Après");
  const ByteVector update = List({tools::HiiStringPackage("fr-FR", french.View())});
  gHiiDatabase->UpdatePackageList(gHiiDatabase, driver.HiiHandle(),
                                  reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(update.data()));
  EXPECT_EQ(GetHiiString(driver.HiiHandle(), prompt, "fr-FR"), u"Après");
}

// The driver's own texts are asked for on every screen; the platform would walk their whole package for each.
TEST_F(FormStrings, OfTheDriverItselfStayIndexedFromOneSetupToTheNext) {
  Open({ifr::Numeric({1, 0, 0, ifr::kStore, driver.AddString(u"Prompt")})});
  StartSetup();
  MarkStringsChanged(nullptr);
  const FreshStrings fresh;
  // The engine's own index survives the restart and the null handle, while that of the other
  // driver's forms is gone.
  ASSERT_NE(FindCurrentStringIndex(gHiiHandle), nullptr);
  EXPECT_EQ(FindCurrentStringIndex(driver.HiiHandle()), nullptr);
  EXPECT_EQ(SetStringForLanguage(gHiiHandle, STR_SEARCH, "en-US", u"Look up"), STR_SEARCH);
  EXPECT_EQ(GetHiiString(gHiiHandle, STR_SEARCH, "en-US"), u"Look up");
}

}  // namespace
