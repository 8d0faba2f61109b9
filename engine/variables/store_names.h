// What the variables need of the forms: the name under which the user knows a store. The forms implement it.
#pragma once

#include <string>

#include "engine/data/variable_indexes.h"

// The title of the store's formset, else the variable's name; empty for an index beyond the table.
std::u16string DescribeStore(VariableIndex index);
