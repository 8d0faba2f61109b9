#include "tools/forms/compiler.h"

#include <gmock/gmock.h>

namespace {

constexpr std::string_view kStrings = R"(
STR_A = "a"
STR_A_HELP = "a"
STR_UNHELPFUL = "b"
)";

// Its variable is left open for more fields.
constexpr std::string_view kStorage = R"(
formset 11111111-2222-3333-4444-555555555555 1 0 STR_A
options Mode
  0 Off STR_A
  2 On STR_A
variable Store STORE 8
  name "Store" 11111111-2222-3333-4444-555555555555
  index 0
  storage stored created
  Mode Mode = On
  Level u16 at 2 = 300
)";

std::string Compile(const std::string& rest, const std::string& output = "board_variables.h") {
  const auto blocks = tools::ParseSourceTree("test.forms", std::string(kStorage) + rest);
  const ByteVector file = tools::CompileForms(blocks, tools::StringTable("strings", kStrings)).at(output);
  return {file.begin(), file.end()};
}

TEST(FormsCompiler, TheHeadersFollowTheDescription) {
  const std::string form = "form Top 7 STR_A\n  number Store.Level STR_A callback";
  EXPECT_THAT(Compile(form),
              testing::ContainsRegex("uint8_t Mode;.*uint8_t Reserved1\\[1\\];.*uint16_t Level;"
                                     ".*uint8_t Reserved4\\[4\\];"));
  EXPECT_THAT(Compile(form, "board_stores.h"), testing::HasSubstr("2, 0, 44, 1, 0, 0, 0, 0,"));
  EXPECT_THAT(Compile(form, "form_ids.h"), testing::ContainsRegex("kFormTop = 7;.*kQuestionStoreLevel = 1;"));
}

TEST(FormsCompiler, AFaultFailsTheBuildAndIsNamed) {
  const std::string top = "form Top 1 STR_A\n";
  const std::pair<std::string, const char*> cases[] = {
      {"  Extra u8 at 3", "test.forms:12: error: Extra overlaps or precedes Level"},
      {"  Extra u32 at 5", "Extra reaches past the end of STORE"},
      {"  Extra u8 = 256", "256 is out of range for Extra"},
      {"  Extra Mode = 1", "1 is out of range for Extra"},
      {"variable Twin TWIN 1\n  name T 11111111-2222-3333-4444-555555555555\n  index 0\n  storage stored",
       "Twin has the index or store id of Store"},
      {top + "form Other 1 STR_A", "Other has the id of Top"},
      {top + "form Other 2 STR_A", "Other: error: no goto leads to this form"},
      {top + "  number Store.Level STR_A range 0 299", "the default of Store.Level is out of range"},
      {top + "  choice Store.Level STR_A", "Store.Level does not suit"},
      {top + "  value Store.Mode\n  choice Store.Mode STR_A", "Store.Mode has a question already"},
      {top + "  hide-if Store.Mode == On\n    text STR_A", "Store.Mode needs a question"},
      {top + "  choice Store.Mode STR_UNHELPFUL", "unknown string STR_UNHELPFUL_HELP"},
      {"  special boot-list\n" + top + "  hide-if Store.Level == 0\n    goto Top", "would run a command"},
      {top + "  goto Nowhere", "unknown form Nowhere"},
  };
  for (const auto& [source, message] : cases) EXPECT_DEATH(Compile(source), message);
}

}  // namespace
