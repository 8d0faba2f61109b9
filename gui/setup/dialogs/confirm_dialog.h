// The dialog that asks every question of the setup with Ok and Cancel, and its form with Ok alone that only
// tells. Neither waits for the answer.
#pragma once

#include <functional>

#include "engine/text/message_text.h"

// Either answer first closes the dialog and then runs its action, if there is one. Esc just
// returns.
void ShowConfirmDialog(const MESSAGE_TEXT& text, std::function<void()> on_ok = {},
                       std::function<void()> on_cancel = {});

// For what the user can only take note of: a Cancel there would offer a choice that is none.
void ShowNoticeDialog(const MESSAGE_TEXT& text, std::function<void()> on_ok = {});
