// Building the list of languages that the user can choose.
#pragma once

// Fills gLanguages from "PlatformLangCodes".
void LoadLanguageList();
