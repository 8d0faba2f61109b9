// What the board does when the browser calls back for one of its questions.
#pragma once

#include "platform/uefi/hii_config_access.h"

namespace board {

// EFI_UNSUPPORTED leaves the matter to the browser.
EFI_STATUS HandleQuestion(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                          const EFI_IFR_TYPE_VALUE& value);

}  // namespace board
