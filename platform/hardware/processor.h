// The processor's own instructions, as a chipset protocol with every member filled in.
#pragma once

#include "platform/protocols/chipset.h"

namespace hardware {

CHIPSET_PROTOCOL& ProcessorAccess();

}  // namespace hardware
