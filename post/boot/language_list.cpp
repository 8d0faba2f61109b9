#include "post/boot/language_list.h"

#include <algorithm>

#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "generated/strings.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"

namespace {

// The names that the driver carries, each the same in all its languages. A language that it does not know
// gets a string made for it, at the cost of one platform call for each language of the list.
struct OwnLanguageName {
  std::string_view Code;
  EFI_STRING_ID Name;
};

constexpr OwnLanguageName kOwnLanguageNames[] = {
    {"en-US", STR_NAME_OF_EN_US}, {"fr-FR", STR_NAME_OF_FR_FR}, {"zh-cht", STR_NAME_OF_ZH_CHT},
    {"chs", STR_NAME_OF_CHS},     {"ja-JP", STR_NAME_OF_JA_JP}, {"de-DE", STR_NAME_OF_DE_DE},
    {"es-ES", STR_NAME_OF_ES_ES}, {"ru-RU", STR_NAME_OF_RU_RU}, {"ko-KR", STR_NAME_OF_KO_KR},
};

EFI_STRING_ID NameToken(const LANGUAGE_ENTRY& language) {
  const auto own = std::ranges::find(kOwnLanguageNames, language.Code, &OwnLanguageName::Code);
  if (own != std::end(kOwnLanguageNames) && GetHiiString(gHiiHandle, own->Name) == language.Name)
    return own->Name;
  return NewStringAllLanguages(gHiiHandle, language.Name);
}

std::string ReadOfferedLanguages() {
  const auto value = ReadVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE);
  const std::string codes = value ? AsciiFromBytes(*value) : std::string();
  return !SplitLanguageList(codes).empty() ? codes : ReadPlatformLanguage().value_or(kDefaultLanguage);
}

}  // namespace

void LoadLanguageList() {
  const std::string offered = ReadOfferedLanguages();
  const std::vector<std::string_view> codes = SplitLanguageList(offered);
  // HII strings cannot be removed, so an unchanged list keeps the ones it has.
  if (std::ranges::equal(codes, gLanguages, {}, {}, &LANGUAGE_ENTRY::Code)) return;

  // The list must be complete before a string can be added in all of its languages.
  gLanguages.clear();
  for (const std::string_view code : codes)
    gLanguages.push_back({.Code = std::string(code), .UnicodeCode = AsciiToUnicodeString(code)});
  for (LANGUAGE_ENTRY& language : gLanguages) {
    language.Name = GetHiiString(gHiiHandle, STR_LANGUAGE_NAME, language.Code).value_or(language.UnicodeCode);
    language.Token = NameToken(language);
  }
}
