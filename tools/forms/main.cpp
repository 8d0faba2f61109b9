// The forms compiler.
#include "tools/forms/variables_header.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() < 3) tools::Fail("usage", "forms_tool STRINGS-FOLDER OUTPUT-FOLDER FILE...");
  tools::Storage storage;
  for (const std::string& path : std::span(arguments).subspan(2)) {
    for (const auto& block : tools::ParseSourceTree(path, tools::ReadTextFile(path))) storage.Declare(block);
  }
  tools::WriteTextFile(arguments[1] + "/board_variables.h", tools::VariablesHeader(storage));
}
