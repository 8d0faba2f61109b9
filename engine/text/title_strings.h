// The title and version lines. They are stored as formats and filled in, in every language, before use.
#pragma once

// Both lines.
void UpdateTitleStrings();

// The version line alone.
void UpdateVersionStringsAllLanguages();
