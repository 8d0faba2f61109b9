// The platform's default LegacyDevOrder, made to fit the groups that exist now.
#pragma once

#include "platform/support/bytes.h"

// The current order when the groups do not correspond; empty when there is nothing to fit it to.
ByteVector ConvertDefaultLegacyDevOrder(ByteSpan default_order);
