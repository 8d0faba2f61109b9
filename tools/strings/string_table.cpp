#include "tools/strings/string_table.h"

#include <optional>

#include "tools/common/files.h"
#include "tools/common/hii_packages.h"
#include "tools/common/source_lines.h"

namespace tools {
namespace {

constexpr const char* kEnglish = kLanguages[0];

// Every package names its own language in its first string.
constexpr EFI_STRING_ID kLanguageNameId = 1;

struct Definition {
  std::string Where;
  std::string Key;
  std::optional<EFI_STRING_ID> FixedId;
  std::u16string Text;
};

std::vector<Definition> ParseDefinitions(const std::string& file_name, std::string_view text) {
  std::vector<Definition> definitions;
  for (auto& [where, indent, words] : SplitSourceLines(file_name, text)) {
    Definition definition{where, words[0]};
    if (words.size() > 1 && words[1].starts_with('@')) {
      const uint64_t id = ParseNumber(where, words[1].substr(1));
      if (id == 0 || id >= UINT16_MAX) Fail(where, "the id of " + definition.Key + " is out of range");
      definition.FixedId = id;
      words.erase(words.begin() + 1);
    }
    if (words.size() != 3 || words[1] != "=") Fail(where, "expected KEY = \"text\"");
    definition.Text = Utf8ToUtf16(where, words[2]);
    definitions.push_back(std::move(definition));
  }
  return definitions;
}

// The directives of a text that take an argument, run together. Any other "%" is plain text.
std::u16string Directives(std::u16string_view text) {
  std::u16string directives;
  for (size_t at = text.find(u'%'); at != text.npos; at = text.find(u'%', at + 1)) {
    const size_t start = at;
    at = text.find_first_not_of(u"0123456789*l", at + 1);
    if (at == text.npos) break;
    if (std::u16string_view(u"sSacgGrdixX").find(text[at]) != text.npos)
      directives += text.substr(start, at + 1 - start);
  }
  return directives;
}

// A number or a sign needs no translation.
bool HasLetters(std::u16string_view text) {
  return std::ranges::any_of(text,
                             [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

}  // namespace

StringTable StringTable::Load(const std::string& folder) {
  const auto path = [&](const std::string& language) { return folder + "/" + language + ".txt"; };
  StringTable table(path(kEnglish), ReadTextFile(path(kEnglish)));
  for (const char* language : std::span(kLanguages).subspan(1)) {
    if (FileExists(path(language)))
      table.AddTranslation(language, path(language), ReadTextFile(path(language)));
  }
  return table;
}

StringTable::StringTable(const std::string& file_name, std::string_view english) {
  const std::vector<Definition> definitions = ParseDefinitions(file_name, english);
  for (const auto& [where, key, fixed_id, text] : definitions) {
    if (fixed_id) Define(where, key, *fixed_id, text);
  }
  for (const auto& [where, key, fixed_id, text] : definitions) {
    if (!fixed_id)
      Define(where, key, entries_.empty() ? kLanguageNameId : entries_.rbegin()->first + 1, text);
  }
}

void StringTable::Define(const std::string& where, const std::string& key, EFI_STRING_ID id,
                         std::u16string english) {
  if (!ids_.emplace(key, id).second) Fail(where, key + " is defined twice");
  const auto [entry, added] = entries_.emplace(id, Entry{key, {{kEnglish, std::move(english)}}});
  if (!added) Fail(where, key + " has the id of " + entry->second.Key);
}

void StringTable::AddTranslation(const std::string& language, const std::string& file_name,
                                 std::string_view text) {
  for (const auto& [where, key, fixed_id, translation] : ParseDefinitions(file_name, text)) {
    auto& texts = entries_[Id(where, key)].Texts;
    if (fixed_id) Fail(where, "only the English file gives ids");
    if (Directives(translation) != Directives(texts[kEnglish]))
      Fail(where, "the format of " + key + " differs from the English one");
    if (!texts.emplace(language, translation).second) Fail(where, key + " is defined twice");
  }
}

EFI_STRING_ID StringTable::Id(const std::string& where, const std::string& key) const {
  const auto found = ids_.find(key);
  if (found == ids_.end()) Fail(where, "unknown string " + key);
  return found->second;
}

std::vector<std::string> StringTable::Untranslated(const std::string& language) const {
  std::vector<std::string> keys;
  for (const auto& [id, entry] : entries_) {
    if (!entry.Texts.contains(language) && HasLetters(entry.Texts.at(kEnglish))) keys.push_back(entry.Key);
  }
  return keys;
}

std::string StringTable::IdHeader(const std::string& name_space) const {
  std::string ids;
  for (const auto& [id, entry] : entries_)
    ids += "inline constexpr EFI_STRING_ID " + entry.Key + " = " + std::to_string(id) + ";\n";
  if (!name_space.empty()) ids = "namespace " + name_space + " {\n" + ids + "}\n";
  return "// Generated from resources/strings.\n#pragma once\n\n#include \"platform/uefi/base.h\"\n\n" + ids;
}

ByteVector StringTable::Package(const std::string& language) const {
  ByteWriter body;
  EFI_STRING_ID next_id = 1;
  for (const auto& [id, entry] : entries_) {
    if (id != next_id) body.Write<uint8_t>(EFI_HII_SIBT_SKIP2).Write<uint16_t>(id - next_id);
    body.Write<uint8_t>(EFI_HII_SIBT_STRING_UCS2)
        .Utf16String(entry.Texts.at(entry.Texts.contains(language) ? language : kEnglish));
    next_id = id + 1;
  }
  return HiiStringPackage(language, body.View());
}

ByteVector StringTable::Packages() const {
  ByteWriter packages;
  for (const char* language : kLanguages) packages.Bytes(Package(language));
  return packages.Take();
}

ByteVector StringTable::PackageList(const EFI_GUID& guid) const {
  return HiiPackageList(guid, Packages());
}

}  // namespace tools
