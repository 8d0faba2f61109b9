// Finding the numbered global variables: Boot####, Driver#### and Key####.
#pragma once

#include <string>
#include <vector>

#include "platform/support/variables.h"

struct OptionVariable {
  std::u16string Name;
  uint16_t Number;
};

// Those among `variables` whose name is the prefix and four hexadecimal digits, in any case. Several
// spellings may therefore share a number. Empty without the Unicode Collation protocol.
std::vector<OptionVariable> MatchOptionVariables(
    std::u16string_view prefix, const std::vector<VariableName>& variables = ListVariables());
