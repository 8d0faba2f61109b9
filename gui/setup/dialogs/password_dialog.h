// The dialog that sets, changes and clears the password of a password question.
#pragma once

#include <memory>

struct CONTROL_INFO;

// Returns at once.
void ShowPasswordDialog(std::shared_ptr<CONTROL_INFO> control);
