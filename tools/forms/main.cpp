// The forms compiler's program; resources/forms/README.md says what it reads and writes.
#include "tools/forms/compiler.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() < 3) tools::Fail("usage", "forms_tool STRINGS-FOLDER OUTPUT-FOLDER FILE...");

  std::vector<tools::SourceNode> blocks;
  for (const std::string& path : std::span(arguments).subspan(2))
    std::ranges::move(tools::ParseSourceTree(path, tools::ReadTextFile(path)), std::back_inserter(blocks));
  for (const auto& [name, content] : tools::CompileForms(blocks, tools::StringTable::Load(arguments[0])))
    tools::WriteFile(arguments[1] + "/" + name, content);
}
