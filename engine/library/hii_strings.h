// HII strings, fetched with a language fallback and stored in one language or in all.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/library/hii.h"

inline constexpr EFI_STRING_ID kFailedStringId = 0xFFFF;

// In `language`, or the current one; a string that is missing there comes in the platform's language, in
// English, or in any language that has it. `handle` may be OwnStringsHandle().
std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                           std::string_view language = {});

// The same in the current language, for callers to whom a missing string is an empty one.
std::u16string GetText(EFI_HII_HANDLE handle, EFI_STRING_ID id);
std::u16string GetText(EFI_STRING_ID id);

// In the language that "PlatformLang" names now, with the same fallback.
std::optional<std::u16string> LibGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id);

// The package list's languages, ';'-separated; empty on failure.
std::string GetSupportedLanguages(EFI_HII_HANDLE handle);

// While one lives, each package list is asked for its languages once: for a pass over many strings, in which
// no package list is added, updated or removed.
class LanguageListsKept {
 public:
  LanguageListsKept();
  ~LanguageListsKept();
  LanguageListsKept(const LanguageListsKept&) = delete;
  LanguageListsKept& operator=(const LanguageListsKept&) = delete;

 private:
  std::vector<std::pair<EFI_HII_HANDLE, std::string>> lists_;
};

// Id 0 makes a new string. These return the string's id, or kFailedStringId.
EFI_STRING_ID SetStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
                                   const std::u16string& text);

// One text under one id in each language of gLanguages that the package list has.
EFI_STRING_ID NewStringAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text);
EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::u16string& text);
