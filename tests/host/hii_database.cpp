// The HII database and its strings.
#include "platform/uefi/hii_database.h"

#include <list>

#include "platform/support/device_path.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/hii_string.h"
#include "tests/host/machine.h"
#include "tests/host/parts.h"
#include "tools/common/hii_packages.h"

namespace host {
namespace {

using Database = EFI_HII_DATABASE_PROTOCOL;
using Strings = EFI_HII_STRING_PROTOCOL;

struct Language {
  std::string Code;
  std::map<EFI_STRING_ID, std::u16string> Texts;
  EFI_STRING_ID LastId = 0;
};

struct PackageList {
  EFI_GUID Guid;
  EFI_HANDLE Driver;
  std::vector<ByteVector> Packages;
  std::vector<Language> Languages;
};

struct Listener {
  uint8_t PackageType;
  EFI_HII_DATABASE_NOTIFY_TYPE NotifyType;
  EFI_HII_DATABASE_NOTIFY Notify;
};

std::map<EFI_HII_HANDLE, PackageList> gLists;
std::list<Listener> gListeners;
uintptr_t gLastHandleNumber = 0x100000;

const EFI_HII_PACKAGE_HEADER& HeaderOf(const ByteVector& package) {
  return *reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data());
}

// Listeners are called with the database locked.
void Notify(EFI_HII_HANDLE handle, const ByteVector& package, EFI_HII_DATABASE_NOTIFY_TYPE type) {
  const TplGuard lock(TPL_NOTIFY);
  for (const Listener& listener : gListeners) {
    if (listener.NotifyType == type && listener.PackageType == HeaderOf(package).Type)
      listener.Notify(listener.PackageType, nullptr, &HeaderOf(package), handle, type);
  }
}

std::vector<ByteVector> SplitPackages(const EFI_HII_PACKAGE_LIST_HEADER* list) {
  ByteReader reader({reinterpret_cast<const uint8_t*>(list), list->PackageLength});
  reader.Skip(sizeof(*list));
  std::vector<ByteVector> packages;
  for (;;) {
    const auto header = reader.Peek<EFI_HII_PACKAGE_HEADER>();
    const ByteSpan package = reader.Bytes(header.Length);
    if (package.size() < sizeof(header) || header.Type == EFI_HII_PACKAGE_END) return packages;
    packages.push_back(ToVector(package));
  }
}

Language ParseStrings(ByteSpan package) {
  ByteReader reader(package);
  const auto header = reader.Read<EFI_HII_STRING_PACKAGE_HDR>();
  Language language{reader.AsciiString()};
  reader.Seek(header.StringInfoOffset);
  while (const auto block = reader.Read<uint8_t>()) {
    if (block == EFI_HII_SIBT_STRING_UCS2) {
      language.Texts[++language.LastId] = reader.Utf16String();
    } else if (block == EFI_HII_SIBT_SKIP2) {
      language.LastId += reader.Read<uint16_t>();
    } else {
      Violation("a kind of string block that the machine does not read");
    }
  }
  return language;
}

void AddPackages(EFI_HII_HANDLE handle, std::vector<ByteVector> packages, EFI_HII_DATABASE_NOTIFY_TYPE type) {
  for (ByteVector& package : packages) {
    Notify(handle, package, type);
    if (HeaderOf(package).Type == EFI_HII_PACKAGE_STRINGS)
      gLists[handle].Languages.push_back(ParseStrings(package));
    gLists[handle].Packages.push_back(std::move(package));
  }
}

void RemovePackages(EFI_HII_HANDLE handle, uint8_t type) {
  const auto matches = [&](const ByteVector& package) {
    return type == EFI_HII_PACKAGE_TYPE_ALL || HeaderOf(package).Type == type;
  };
  for (const ByteVector& package : gLists[handle].Packages) {
    if (matches(package)) Notify(handle, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  }
  std::erase_if(gLists[handle].Packages, matches);
  if (type == EFI_HII_PACKAGE_STRINGS) gLists[handle].Languages.clear();
}

EFI_STATUS Deliver(ByteSpan bytes, size_t* size, void* buffer) {
  if (*size != 0 && buffer == nullptr) return EFI_INVALID_PARAMETER;
  if (std::exchange(*size, bytes.size()) < bytes.size()) return EFI_BUFFER_TOO_SMALL;
  CopyBytes({static_cast<uint8_t*>(buffer), *size}, bytes);
  return EFI_SUCCESS;
}

EFI_STATUS NewPackageList(Database*, const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                          EFI_HII_HANDLE* handle) {
  for (const auto& [other_handle, other] : gLists) {
    if (other.Guid == list->PackageListGuid && other.Driver == driver) return EFI_INVALID_PARAMETER;
  }
  const auto created = reinterpret_cast<EFI_HII_HANDLE>(++gLastHandleNumber);
  gLists[created] = {list->PackageListGuid, driver};
  std::vector<ByteVector> packages = SplitPackages(list);
  if (const ByteSpan path = DevicePathOfHandle(driver); !path.empty())
    packages.push_back(tools::HiiPackage(EFI_HII_PACKAGE_DEVICE_PATH, path));
  AddPackages(created, std::move(packages), EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  *handle = created;
  return EFI_SUCCESS;
}

EFI_STATUS RemovePackageList(Database*, EFI_HII_HANDLE handle) {
  if (!gLists.contains(handle)) return EFI_NOT_FOUND;
  RemovePackages(handle, EFI_HII_PACKAGE_TYPE_ALL);
  gLists.erase(handle);
  return EFI_SUCCESS;
}

EFI_STATUS UpdatePackageList(Database*, EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list) {
  if (!gLists.contains(handle)) return EFI_NOT_FOUND;
  std::vector<ByteVector> packages = SplitPackages(list);
  for (const ByteVector& package : packages) RemovePackages(handle, HeaderOf(package).Type);
  AddPackages(handle, std::move(packages), EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS ListPackageLists(Database*, uint8_t type, const EFI_GUID*, size_t* size, EFI_HII_HANDLE* buffer) {
  std::vector<EFI_HII_HANDLE> handles;
  for (const auto& [handle, list] : gLists) {
    const auto has_type = [&](const ByteVector& package) { return HeaderOf(package).Type == type; };
    if (type == EFI_HII_PACKAGE_TYPE_ALL || std::ranges::any_of(list.Packages, has_type))
      handles.push_back(handle);
  }
  return handles.empty() ? EFI_NOT_FOUND : Deliver(BytesOfElements(handles), size, buffer);
}

// As the strings are now, with what was stored since the package came in.
ByteVector StringsPackageOf(const Language& language) {
  ByteWriter blocks;
  const auto skip_to = [&](uint32_t next, uint32_t id) {
    if (id > next) blocks.Write(EFI_HII_SIBT_SKIP2).Write(static_cast<uint16_t>(id - next));
  };
  uint32_t next = 1;
  for (const auto& [id, text] : language.Texts) {
    skip_to(next, id);
    blocks.Write(EFI_HII_SIBT_STRING_UCS2).Utf16String(text);
    next = id + 1u;
  }
  skip_to(next, language.LastId + 1u);
  return tools::HiiStringPackage(language.Code, blocks.View());
}

EFI_STATUS ExportPackageLists(Database*, EFI_HII_HANDLE wanted, size_t* size,
                              EFI_HII_PACKAGE_LIST_HEADER* buffer) {
  ByteWriter lists;
  for (const auto& [handle, list] : gLists) {
    if (wanted != nullptr && wanted != handle) continue;
    ByteWriter packages;
    for (const ByteVector& package : list.Packages) {
      if (HeaderOf(package).Type != EFI_HII_PACKAGE_STRINGS) packages.Bytes(package);
    }
    for (const Language& language : list.Languages) packages.Bytes(StringsPackageOf(language));
    lists.Bytes(tools::HiiPackageList(list.Guid, packages.View()));
  }
  return lists.Size() == 0 ? EFI_NOT_FOUND : Deliver(lists.View(), size, buffer);
}

EFI_STATUS RegisterPackageNotify(Database*, uint8_t package_type, const EFI_GUID*,
                                 EFI_HII_DATABASE_NOTIFY notify, EFI_HII_DATABASE_NOTIFY_TYPE type,
                                 EFI_HANDLE* registration) {
  *registration = reinterpret_cast<EFI_HANDLE>(&gListeners.emplace_back(package_type, type, notify));
  return EFI_SUCCESS;
}

EFI_STATUS UnregisterPackageNotify(Database*, EFI_HANDLE registration) {
  return gListeners.remove_if(
             [&](const Listener& listener) { return &listener == static_cast<void*>(registration); }) != 0
             ? EFI_SUCCESS
             : EFI_NOT_FOUND;
}

EFI_STATUS GetPackageListHandle(Database*, EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  if (!gLists.contains(handle)) return EFI_INVALID_PARAMETER;
  *driver = gLists[handle].Driver;
  return EFI_SUCCESS;
}

Language* FindLanguage(EFI_HII_HANDLE handle, std::string_view code) {
  if (!gLists.contains(handle)) return nullptr;
  const auto language = std::ranges::find(gLists[handle].Languages, code, &Language::Code);
  return language != gLists[handle].Languages.end() ? &*language : nullptr;
}

// The new id is taken in every language, and has a text in this one only.
EFI_STATUS NewString(Strings*, EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* code, const char16_t*,
                     const char16_t* text, const void*) {
  if (!gLists.contains(handle)) return EFI_NOT_FOUND;
  auto& languages = gLists[handle].Languages;
  if (FindLanguage(handle, code) == nullptr) languages.push_back({code, {}, 1});
  *id = std::ranges::max_element(languages, {}, &Language::LastId)->LastId + 1;
  for (Language& language : languages) language.LastId = *id;
  FindLanguage(handle, code)->Texts[*id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS GetString(Strings*, const char* code, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
                     size_t* size, void**) {
  if (id == 0 || handle == nullptr) return EFI_INVALID_PARAMETER;
  if (!gLists.contains(handle)) return EFI_NOT_FOUND;
  Language* language = FindLanguage(handle, code);
  if (language != nullptr && language->Texts.contains(id))
    return Deliver(ByteWriter().Utf16String(language->Texts[id]).View(), size, text);
  const bool elsewhere = std::ranges::any_of(gLists[handle].Languages,
                                             [&](const Language& other) { return other.Texts.contains(id); });
  return elsewhere ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

EFI_STATUS SetString(Strings*, EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* code,
                     const char16_t* text, const void*) {
  if (id == 0) return EFI_INVALID_PARAMETER;
  Language* language = FindLanguage(handle, code);
  if (language == nullptr || id > language->LastId) return EFI_NOT_FOUND;
  language->Texts[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS GetLanguages(Strings*, EFI_HII_HANDLE handle, char* buffer, size_t* size) {
  if (!gLists.contains(handle) || gLists[handle].Languages.empty()) return EFI_NOT_FOUND;
  std::string codes;
  for (const Language& language : gLists[handle].Languages) codes += language.Code + ';';
  codes.back() = '\0';
  return Deliver(BytesOfElements(codes), size, buffer);
}

// Tests may replace members; each machine starts with these.
constexpr Database kDatabase{.NewPackageList = NewPackageList,
                             .RemovePackageList = RemovePackageList,
                             .UpdatePackageList = UpdatePackageList,
                             .ListPackageLists = ListPackageLists,
                             .ExportPackageLists = ExportPackageLists,
                             .RegisterPackageNotify = RegisterPackageNotify,
                             .UnregisterPackageNotify = UnregisterPackageNotify,
                             .GetPackageListHandle = GetPackageListHandle};
constexpr Strings kStrings{NewString, GetString, SetString, GetLanguages};
Database gDatabase;
Strings gStrings;

}  // namespace

void InstallHiiDatabase() {
  gLists.clear();
  gListeners.clear();
  gLastHandleNumber = 0x100000;
  gDatabase = kDatabase;
  gStrings = kStrings;
  InstallProtocolOnNewHandle(gDatabase);
  InstallProtocolOnNewHandle(gStrings);
}

}  // namespace host
