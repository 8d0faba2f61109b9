#include "engine/library/languages.h"

#include "platform/support/strings.h"
#include "platform/support/variables.h"

std::vector<LANGUAGE_ENTRY> gLanguages;
std::string gCurrentLanguageCode;

std::string CurrentLanguage() {
  constexpr size_t kLongestKeptCode = 39;
  if (!gCurrentLanguageCode.empty()) return gCurrentLanguageCode;
  const auto stored = ReadPlatformLanguage();
  if (stored && stored->size() <= kLongestKeptCode) gCurrentLanguageCode = *stored;
  return stored.value_or(kDefaultLanguage);
}

std::optional<std::string> ReadPlatformLanguage() {
  const auto value = ReadVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE);
  if (!value || (*value)[0] == '\0') return std::nullopt;
  return AsciiFromBytes(*value);
}

std::vector<std::string_view> SplitLanguageList(std::string_view list) {
  std::vector<std::string_view> codes;
  while (!list.empty()) {
    const std::string_view code = list.substr(0, list.find(';'));
    if (!code.empty()) codes.push_back(code);
    list.remove_prefix(std::min(code.size() + 1, list.size()));
  }
  return codes;
}

std::optional<std::string> MatchBestLanguage(std::string_view supported,
                                             std::initializer_list<std::string_view> candidates) {
  const std::vector<std::string_view> entries = SplitLanguageList(supported);
  for (std::string_view candidate : candidates) {
    candidate = candidate.substr(0, candidate.find(';'));
    if (candidate.empty()) continue;
    std::optional<std::string> partial;
    for (const std::string_view entry : entries) {
      if (entry.starts_with(candidate)) return std::string(entry);
      if (entry.starts_with(candidate.substr(0, candidate.find('-')))) partial = entry;
    }
    if (partial) return partial;
  }
  return std::nullopt;
}
