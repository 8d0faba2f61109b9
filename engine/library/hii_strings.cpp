#include "engine/library/hii_strings.h"

#include <algorithm>

#include "engine/library/languages.h"
#include "engine/library/string_index.h"
#include "platform/support/pool.h"
#include "platform/support/strings.h"
#include "platform/uefi/hii_string.h"

namespace {

// The platform finds a string by walking its whole package, so the first try comes with room for most.
constexpr size_t kUsualTextSize = 512;

// The lists asked for while a LanguageListsKept lives; null otherwise.
std::vector<std::pair<EFI_HII_HANDLE, std::string>>* gKeptLanguageLists;

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE handle) {
  return handle == OwnStringsHandle() ? gHiiHandle : handle;
}

// Calls `fetch` with a buffer and its size, and once more with a larger one when it asks for that.
template <typename Fetch>
EFI_STATUS FetchGrowing(Fetch fetch, auto convert) {
  alignas(char16_t) uint8_t usual[kUsualTextSize] = {};
  size_t size = sizeof(usual);
  EFI_STATUS status = fetch(usual, &size);
  if (status == EFI_BUFFER_TOO_SMALL) {
    const auto large = Buffer::Allocate(size);
    status = large ? fetch(large->data(), &size) : EFI_OUT_OF_RESOURCES;
    if (!EFI_ERROR(status)) convert(*large);
  } else if (!EFI_ERROR(status)) {
    convert(usual);
  }
  return status;
}

EFI_STATUS FetchString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::string& language,
                       std::u16string& text) {
  if (const StringIndex* index = FindStringIndex(handle)) {
    if (auto indexed = index->Find(language, id)) {
      text = std::move(*indexed);
      return EFI_SUCCESS;
    }
  }
  return FetchGrowing(
      [&](uint8_t* buffer, size_t* size) {
        return gHiiString->GetString(gHiiString, language.c_str(), handle, id,
                                     reinterpret_cast<char16_t*>(buffer), size, nullptr);
      },
      [&](ByteSpan bytes) { text = TextFromBytes(bytes); });
}

std::optional<std::u16string> LibGetStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                                      std::string_view language) {
  const std::string supported = id != 0 ? GetSupportedLanguages(handle) : "";
  auto best = MatchBestLanguage(supported, {language});
  if (!best && !supported.empty())
    best = MatchBestLanguage(supported, {ReadPlatformLanguage().value_or(""), kDefaultLanguage, supported});
  if (!best) return std::nullopt;

  std::u16string text;
  EFI_STATUS status = FetchString(handle, id, *best, text);
  for (const std::string_view other : SplitLanguageList(supported)) {
    if (status == EFI_INVALID_LANGUAGE) status = FetchString(handle, id, std::string(other), text);
  }
  if (EFI_ERROR(status) && EFI_ERROR(FetchString(handle, id, kDefaultLanguage, text))) return std::nullopt;
  return text;
}

// The rule of RFC 4647: the language itself, then its prefixes cut at each '-'.
std::optional<std::string> LookUpLanguage(std::string_view supported, std::string_view language) {
  while (!language.empty()) {
    for (const std::string_view entry : SplitLanguageList(supported)) {
      if (entry == language || entry.starts_with(std::string(language) + '-')) return std::string(entry);
    }
    const size_t dash = language.rfind('-');
    language = language.substr(0, dash == language.npos ? 0 : dash);
  }
  return std::nullopt;
}

// Before POST has listed the languages, or for a package list with none of them, the list's own.
std::vector<std::string> WritableLanguages(EFI_HII_HANDLE handle) {
  const std::string supported = GetSupportedLanguages(handle);
  std::vector<std::string> languages;
  for (const LANGUAGE_ENTRY& entry : gLanguages) {
    if (LookUpLanguage(supported, entry.Code)) languages.push_back(entry.Code);
  }
  if (!languages.empty()) return languages;
  for (const std::string_view code : SplitLanguageList(supported)) languages.emplace_back(code);
  return languages;
}

}  // namespace

std::string GetSupportedLanguages(EFI_HII_HANDLE handle) {
  std::string languages;
  handle = Resolve(handle);
  if (handle == nullptr || EFI_ERROR(LocateHiiProtocols())) return languages;
  if (const StringIndex* index = FindCurrentStringIndex(handle)) return index->Languages();
  if (gKeptLanguageLists != nullptr) {
    const auto kept =
        std::ranges::find(*gKeptLanguageLists, handle, &std::pair<EFI_HII_HANDLE, std::string>::first);
    if (kept != gKeptLanguageLists->end()) return kept->second;
  }
  FetchGrowing(
      [&](uint8_t* buffer, size_t* size) {
        return gHiiString->GetLanguages(gHiiString, handle, reinterpret_cast<char*>(buffer), size);
      },
      [&](ByteSpan bytes) { languages = AsciiFromBytes(bytes); });
  if (gKeptLanguageLists != nullptr) gKeptLanguageLists->emplace_back(handle, languages);
  return languages;
}

// An inner one leaves the lists to the outermost.
LanguageListsKept::LanguageListsKept() {
  if (gKeptLanguageLists == nullptr) gKeptLanguageLists = &lists_;
}

LanguageListsKept::~LanguageListsKept() {
  if (gKeptLanguageLists == &lists_) gKeptLanguageLists = nullptr;
}

std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                           std::string_view language) {
  return LibGetStringForLanguage(Resolve(handle), id, language.empty() ? CurrentLanguage() : language);
}

std::u16string GetText(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return GetHiiString(handle, id).value_or(u"");
}

std::u16string GetText(EFI_STRING_ID id) {
  return GetText(gHiiHandle, id);
}

std::optional<std::u16string> LibGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return GetHiiString(handle, id, ReadPlatformLanguage().value_or(kDefaultLanguage));
}

EFI_STRING_ID SetStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
                                   const std::u16string& text) {
  handle = Resolve(handle);
  const auto best = LookUpLanguage(GetSupportedLanguages(handle), language);
  if (!best) return kFailedStringId;
  const EFI_STATUS status =
      id == 0 ? gHiiString->NewString(gHiiString, handle, &id, best->c_str(), nullptr, text.c_str(), nullptr)
              : gHiiString->SetString(gHiiString, handle, id, best->c_str(), text.c_str(), nullptr);
  if (EFI_ERROR(status)) return kFailedStringId;
  if (StringIndex* index = FindCurrentStringIndex(handle)) index->Store(*best, id, text);
  return id;
}

// A language may not know the id that another gave out. It then gives out one of its own and the round
// starts again with that, at most once for each language. The language that gave the id out has the text.
EFI_STRING_ID NewStringAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text) {
  const std::vector<std::string> languages = WritableLanguages(handle);
  if (languages.empty()) return kFailedStringId;
  auto giver = languages.begin();
  const EFI_STRING_ID first_id = SetStringForLanguage(handle, 0, *giver, text);
  EFI_STRING_ID id = first_id;
  for (size_t round = 0; round < languages.size() && id != kFailedStringId; ++round) {
    const auto refusing = std::ranges::find_if(languages, [&](const std::string& language) {
      return language != *giver && SetStringForLanguage(handle, id, language, text) == kFailedStringId;
    });
    if (refusing == languages.end()) return id;
    giver = refusing;
    id = SetStringForLanguage(handle, 0, *giver, text);
  }
  return first_id;
}

EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::u16string& text) {
  if (id == 0) return NewStringAllLanguages(handle, text);
  bool stored = false;
  for (const std::string& language : WritableLanguages(handle))
    stored |= SetStringForLanguage(handle, id, language, text) == id;
  return stored ? id : kFailedStringId;
}
