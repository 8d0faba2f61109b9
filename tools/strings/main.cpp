// The string compiler. Writes OUTPUT.h (ids), OUTPUT.hpk (the package list) and OUTPUT.untranslated.txt.
#include <cstdio>

#include "tools/common/files.h"
#include "tools/common/source_lines.h"
#include "tools/strings/string_table.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() < 3) tools::Fail("usage", "strings_tool FOLDER OUTPUT PACKAGE-LIST-GUID [NAMESPACE]");
  const std::string& output = arguments[1];

  const auto table = tools::StringTable::Load(arguments[0]);
  tools::WriteTextFile(output + ".h", table.IdHeader(arguments.size() > 3 ? arguments[3] : ""));
  tools::WriteFile(output + ".hpk", table.PackageList(tools::ParseGuid("strings_tool", arguments[2])));

  std::string untranslated;
  for (const std::string language : tools::kLanguages) {
    for (const std::string& key : table.Untranslated(language)) untranslated += language + " " + key + "\n";
  }
  tools::WriteTextFile(output + ".untranslated.txt", untranslated);
  if (!untranslated.empty())
    std::printf("Some strings fall back to English: see %s.untranslated.txt\n", output.c_str());
}
