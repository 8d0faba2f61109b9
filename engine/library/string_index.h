// Where each string of a package list lies, by language and id, so that a form of thousands of questions
// does not make the platform walk a whole string package for each of them. Built from an export of the list;
// a string that the index does not hold is the platform's to find.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/support/bytes.h"
#include "platform/uefi/base.h"

class StringIndex {
 public:
  // From an exported package list. Strings of a kind it does not read are left out: the caller asks the
  // platform for them.
  static StringIndex Parse(ByteSpan list);

  // The list's languages, ';'-separated, in package order: as the platform's GetLanguages gives them.
  const std::string& Languages() const { return languages_; }

  // The text of the id in exactly that language, or nothing when the index does not hold it.
  std::optional<std::u16string> Find(std::string_view language, EFI_STRING_ID id) const;

  // What the driver itself has since stored in the list.
  void Store(std::string_view language, EFI_STRING_ID id, const std::u16string& text);

 private:
  // Where a NUL-terminated UCS-2 text begins in `packages_`.
  struct StringOffset {
    uint32_t Id;
    uint32_t Offset;
  };

  struct Language {
    std::string Code;
    // By rising id.
    std::vector<StringOffset> Offsets;
    std::map<EFI_STRING_ID, std::u16string> Stored;
  };

  const Language* FindLanguage(std::string_view code) const;
  void ReadPackage(ByteSpan package);

  // The list's string packages, one after the other.
  ByteVector packages_;
  std::vector<Language> languages_list_;
  std::string languages_;
};

// The indexes of the package lists that the engine has exported, while they are known to be current.

// Takes the strings of a list just exported.
void KeepStringIndex(EFI_HII_HANDLE handle, ByteSpan list);

// The list may have changed: its index is built again from a new export when it is next used. A null
// handle stands for every list but the driver's own, which changes only through the driver.
void MarkStringsChanged(EFI_HII_HANDLE handle);

void ForgetStringIndex(EFI_HII_HANDLE handle);
void ForgetStringIndexes();
// Those of the lists with forms; the driver's own strings stay indexed from one setup to the next.
void ForgetFormsStringIndexes();

// The index of a list, current, or null when the engine keeps none for it.
StringIndex* FindStringIndex(EFI_HII_HANDLE handle);
// The same, but null where the list may have changed, rather than exported again: for uses that one call to
// the platform serves more cheaply, and for what is stored in the index, which a new export would hold.
StringIndex* FindCurrentStringIndex(EFI_HII_HANDLE handle);

// While one lives, other drivers' strings are fetched from the platform and not from an index: for a driver
// that changes its strings behind the engine's back, such as one that keeps a refreshing text up to date.
class FreshStrings {
 public:
  FreshStrings();
  ~FreshStrings();
  FreshStrings(const FreshStrings&) = delete;
  FreshStrings& operator=(const FreshStrings&) = delete;
};
