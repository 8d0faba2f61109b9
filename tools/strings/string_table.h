// The strings of one HII package list in all its languages, from one text file for each:
//
//   STR_NAME = "text"
//   STR_NAME @27 = "text"      in en-US.txt only: an id that stored data or other drivers rely on
//
// English defines the keys. A string that a language lacks falls back to English.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/support/bytes.h"
#include "platform/uefi/base.h"

namespace tools {

inline constexpr const char* kLanguages[] = {"en-US", "fr-FR", "zh-cht", "chs",  "ja-JP",
                                             "de-DE", "es-ES", "ru-RU",  "ko-KR"};

class StringTable {
 public:
  // Reads FOLDER/LANGUAGE.txt for each language that has a file.
  static StringTable Load(const std::string& folder);

  StringTable(const std::string& file_name, std::string_view english);
  void AddTranslation(const std::string& language, const std::string& file_name, std::string_view text);

  // Fails the build on an unknown key.
  EFI_STRING_ID Id(const std::string& where, const std::string& key) const;

  std::vector<std::string> Untranslated(const std::string& language) const;
  std::string IdHeader(const std::string& name_space) const;

  // One string package for each language.
  ByteVector Packages() const;
  ByteVector PackageList(const EFI_GUID& guid) const;

 private:
  struct Entry {
    std::string Key;
    std::map<std::string, std::u16string> Texts;  // by language
  };

  void Define(const std::string& where, const std::string& key, EFI_STRING_ID id, std::u16string english);
  ByteVector Package(const std::string& language) const;

  std::map<EFI_STRING_ID, Entry> entries_;
  std::map<std::string, EFI_STRING_ID> ids_;
};

}  // namespace tools
