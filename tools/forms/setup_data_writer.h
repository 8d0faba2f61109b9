// The setup data of the driver's firmware file: the board's variables, and its forms as ready-made pages.
#pragma once

#include "tools/forms/ifr_writer.h"

namespace tools {

ByteVector WriteSetupData(const Formset& formset, const FormsPackage& package, const Storage& storage,
                          const StringTable& strings);

}  // namespace tools
