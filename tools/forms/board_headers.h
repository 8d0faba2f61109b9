// The headers that name the forms, and that give the board's driver its variables' defaults.
#pragma once

#include "tools/forms/formset.h"

namespace tools {

std::string FormIdsHeader(const Formset& formset);

// Holds the two defaults images too.
std::string StoresHeader(const Storage& storage);

}  // namespace tools
