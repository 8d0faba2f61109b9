// The title and version lines. They are stored as formats and filled in, in every language, before use.
#pragma once

#include <string>

// Both lines.
void UpdateTitleStrings();

// The version line alone.
void UpdateVersionStringsAllLanguages();

// The version line in the current language, filled in whether or not it has been stored so.
std::u16string GetVersionLine();
