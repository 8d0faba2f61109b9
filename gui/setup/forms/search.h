// Finding the board's settings by their English prompts.
#pragma once

#include <string_view>
#include <vector>

struct CONTROL_INFO;

// Two characters, or one digit.
bool IsQueryLongEnough(std::u16string_view query);

// The first 512 whose prompt holds the query, in the order of the pages. Only "a" to "z" know no case.
std::vector<CONTROL_INFO*> CollectSearchMatches(std::u16string_view query);
