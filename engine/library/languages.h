// Language codes (RFC 4646, such as "en-US"): those on offer, the current one, and choosing among them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/uefi/base.h"

inline constexpr char kDefaultLanguage[] = "en-US";

struct LANGUAGE_ENTRY {
  std::string Code;
  std::u16string UnicodeCode;
  // The language's own name, in that language.
  std::u16string Name;
  // The same name as a string of gHiiHandle, in every language.
  EFI_STRING_ID Token;
};

// The languages that the user can choose; filled by POST.
extern std::vector<LANGUAGE_ENTRY> gLanguages;

// The language in which strings are fetched. Empty until the first fetch takes it from "PlatformLang".
extern std::string gCurrentLanguageCode;

// gCurrentLanguageCode, else "PlatformLang", else English.
std::string CurrentLanguage();

// The value of "PlatformLang".
std::optional<std::string> ReadPlatformLanguage();

// The codes of a ';'-separated list.
std::vector<std::string_view> SplitLanguageList(std::string_view list);

// For the first candidate that matches at all: the first entry that begins with it, else the last one that
// agrees with it up to its first '-'.
std::optional<std::string> MatchBestLanguage(std::string_view supported,
                                             std::initializer_list<std::string_view> candidates);
