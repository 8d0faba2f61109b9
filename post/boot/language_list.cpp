#include "post/boot/language_list.h"

#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "generated/strings.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"

namespace {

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
    language.Token = NewStringAllLanguages(gHiiHandle, language.Name);
  }
}
