// Runs every target on its seeds, and on the inputs below finds/ that once broke it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fuzz/fuzz_target.h"
#include "tests/support/built_files.h"
#include "tools/common/files.h"

namespace {

// GoogleTest asks for the parameters when it is initialised, after the static registrations have
// filled the map.
std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const auto& [name, target] : FuzzTargets()) names.push_back(name);
  return names;
}

using FuzzReplay = testing::TestWithParam<std::string>;

TEST_P(FuzzReplay, SeedsAndFinds) {
  const FuzzTarget& target = FuzzTargets()[GetParam()];
  Inputs inputs = target.Prepare();
  // Without inputs the loop below would pass having tested nothing.
  ASSERT_FALSE(inputs.empty());
  // With an error code, a target that has no folder of finds gives an empty range and doesn't
  // throw.
  std::error_code none_yet;
  for (const auto& find :
       std::filesystem::directory_iterator(SourcePath("tests/fuzz/finds/" + GetParam()), none_yet)) {
    inputs.push_back(tools::ReadFile(find.path()));
  }
  for (const ByteVector& input : inputs) target.Run(input);
}

// Target names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Target, FuzzReplay, testing::ValuesIn(TargetNames()),
                         [](const auto& target) { return target.param; });

}  // namespace
