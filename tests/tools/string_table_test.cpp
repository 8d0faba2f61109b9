#include "tools/strings/string_table.h"

#include <gtest/gtest.h>

#include "engine/library/hii_strings.h"
#include "platform/uefi/hii_database.h"

namespace {

constexpr char kEnglish[] = R"(
STR_FREE = "Free \"%d\"\n"  # a comment
STR_FIXED @27 = "100% fixed")";

TEST(StringTable, KeepsFixedIdsAndFallsBackToEnglish) {
  tools::StringTable table("en", kEnglish);
  table.AddTranslation("ru-RU", "ru", R"(STR_FREE = "Свободно %d\u00B0")");
  EXPECT_EQ(table.Id("", "STR_FIXED"), 27);
  EXPECT_EQ(table.Untranslated("ru-RU"), std::vector<std::string>{"STR_FIXED"});

  const ByteVector list = table.PackageList({});
  EFI_HII_HANDLE handle = nullptr;
  LocateHiiProtocols();
  gHiiDatabase->NewPackageList(
      gHiiDatabase, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()), nullptr, &handle);
  EXPECT_EQ(GetHiiString(handle, table.Id("", "STR_FREE"), "en-US"), u"Free \"%d\"\n");
  EXPECT_EQ(GetHiiString(handle, table.Id("", "STR_FREE"), "ru-RU"), u"Свободно %d°");
  EXPECT_EQ(GetHiiString(handle, 27, "ru-RU"), u"100% fixed");
}

TEST(StringTable, FaultsFailTheBuildByName) {
  const std::pair<const char*, const char*> translations[] = {
      {R"(STR_OTHER = "x")", "de:1: error: unknown string STR_OTHER"},
      {R"(STR_FREE = "Frei %s")", "the format of STR_FREE differs"},
      {R"(STR_FIXED = "fest)", "closing quote"},
  };
  for (const auto& [text, message] : translations)
    EXPECT_DEATH(tools::StringTable("en", kEnglish).AddTranslation("de-DE", "de", text), message);
  EXPECT_DEATH(tools::StringTable("en", "A @5 = \"a\"\nB @5 = \"b\""), "en:2: error: B has the id of A");
}

}  // namespace
