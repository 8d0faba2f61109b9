// Checking what was typed for a password question, and storing the new password.
#pragma once

#include <string>

#include "engine/data/setup_tables.h"

// Wiped when it goes.
struct PasswordEntries {
  PasswordEntries() = default;
  PasswordEntries(const PasswordEntries&) = delete;
  PasswordEntries& operator=(const PasswordEntries&) = delete;
  ~PasswordEntries();

  std::u16string Current;
  std::u16string New;
  std::u16string Confirmation;
};

enum class PasswordResult { Stored, ClearingWanted, Refused, WrongCurrent };

// If so, the current password must be given.
bool IsPasswordInstalled(const CONTROL_INFO& question);

// Upper-cases the entries for the questions whose passwords know no case.
PasswordResult CheckAndStorePassword(const CONTROL_INFO& question, PasswordEntries& entries);

// False when the drive or the owning driver does not let go of it.
bool ClearPassword(const CONTROL_INFO& question);
