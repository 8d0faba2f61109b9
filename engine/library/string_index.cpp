#include "engine/library/string_index.h"

#include <algorithm>

#include "engine/library/hii.h"
#include "platform/uefi/hii.h"

namespace {

inline constexpr uint8_t EFI_HII_SIBT_STRING_SCSU_FONT = 0x11;
inline constexpr uint8_t EFI_HII_SIBT_STRINGS_SCSU_FONT = 0x13;
inline constexpr uint8_t EFI_HII_SIBT_STRING_UCS2_FONT = 0x15;
inline constexpr uint8_t EFI_HII_SIBT_STRINGS_UCS2_FONT = 0x17;
inline constexpr uint8_t EFI_HII_SIBT_EXT1 = 0x30;
inline constexpr uint8_t EFI_HII_SIBT_EXT2 = 0x31;
inline constexpr uint8_t EFI_HII_SIBT_EXT4 = 0x32;
constexpr uint32_t kLastStringId = 0xFFFF;

struct KeptIndex {
  EFI_HII_HANDLE Handle;
  StringIndex Index;
  // The list may have changed since the export that the index was built from.
  bool Changed = false;
};

// A few dozen lists at most: those with forms.
std::vector<KeptIndex> gKeptIndexes;
int gFreshStringsDepth;

// The ids that a block of this type gives out, the byte of its font skipped; nullopt for a type that the
// index does not read.
std::optional<uint32_t> StringsOfBlock(uint8_t type, ByteReader& blocks) {
  switch (type) {
    case EFI_HII_SIBT_STRING_SCSU:
    case EFI_HII_SIBT_STRING_UCS2:
    case EFI_HII_SIBT_DUPLICATE:
      return 1;
    case EFI_HII_SIBT_STRING_SCSU_FONT:
    case EFI_HII_SIBT_STRING_UCS2_FONT:
      blocks.Skip(sizeof(uint8_t));
      return 1;
    case EFI_HII_SIBT_STRINGS_SCSU:
    case EFI_HII_SIBT_STRINGS_UCS2:
      return blocks.Read<uint16_t>();
    case EFI_HII_SIBT_STRINGS_SCSU_FONT:
    case EFI_HII_SIBT_STRINGS_UCS2_FONT:
      blocks.Skip(sizeof(uint8_t));
      return blocks.Read<uint16_t>();
    default:
      return std::nullopt;
  }
}

bool IsUcs2Block(uint8_t type) {
  return type == EFI_HII_SIBT_STRING_UCS2 || type == EFI_HII_SIBT_STRING_UCS2_FONT ||
         type == EFI_HII_SIBT_STRINGS_UCS2 || type == EFI_HII_SIBT_STRINGS_UCS2_FONT;
}

bool IsScsuBlock(uint8_t type) {
  return type >= EFI_HII_SIBT_STRING_SCSU && type <= EFI_HII_SIBT_STRINGS_SCSU_FONT;
}

// The rest of an extended block, whose length counts its own header of `header` bytes.
void SkipExtendedBlock(ByteReader& blocks, uint32_t length, size_t header) {
  if (length < header) return blocks.Fail();
  blocks.Skip(length - header);
}

KeptIndex* FindKept(EFI_HII_HANDLE handle) {
  const auto found = std::ranges::find(gKeptIndexes, handle, &KeptIndex::Handle);
  return found != gKeptIndexes.end() ? &*found : nullptr;
}

// The driver's own strings change only through the driver, which stores what it writes in their index.
bool IsOwn(EFI_HII_HANDLE handle) {
  return handle != nullptr && handle == gHiiHandle;
}

KeptIndex* FindUsable(EFI_HII_HANDLE handle) {
  return gFreshStringsDepth == 0 || IsOwn(handle) ? FindKept(handle) : nullptr;
}

}  // namespace

StringIndex StringIndex::Parse(ByteSpan list) {
  StringIndex index;
  ByteReader header(list);
  const auto list_header = header.Read<EFI_HII_PACKAGE_LIST_HEADER>();
  if (!header.Ok() || list_header.PackageLength < sizeof(list_header)) return index;
  ByteReader packages(SliceBytes(list, 0, list_header.PackageLength));
  packages.Skip(sizeof(list_header));
  while (!packages.AtEnd()) {
    const auto package_header = packages.Peek<EFI_HII_PACKAGE_HEADER>();
    if (package_header.Length < sizeof(package_header) || package_header.Type == EFI_HII_PACKAGE_END) break;
    const ByteSpan package = packages.Bytes(package_header.Length);
    if (!packages.Ok()) break;
    if (package_header.Type == EFI_HII_PACKAGE_STRINGS) index.ReadPackage(package);
  }
  // The platform looks further in a second package of the same language, so such a language is its own.
  std::erase_if(index.languages_list_, [&](const Language& language) {
    return std::ranges::count(index.languages_list_, language.Code, &Language::Code) > 1;
  });
  return index;
}

void StringIndex::ReadPackage(ByteSpan package) {
  ByteReader reader(package);
  const auto header = reader.Read<EFI_HII_STRING_PACKAGE_HDR>();
  const std::string code = reader.AsciiString();
  if (!reader.Ok() || code.empty()) return;
  languages_ += languages_.empty() ? code : ";" + code;
  if (header.StringInfoOffset < reader.Position() || header.StringInfoOffset > package.size()) return;

  const auto base = static_cast<uint32_t>(packages_.size());
  packages_.insert(packages_.end(), package.begin(), package.end());
  Language language{.Code = code};
  ByteReader blocks(package);
  blocks.Seek(header.StringInfoOffset);
  uint32_t id = 1;
  while (blocks.Ok() && id <= kLastStringId) {
    const auto type = blocks.Read<uint8_t>();
    if (!blocks.Ok() || type == EFI_HII_SIBT_END) break;
    if (type == EFI_HII_SIBT_SKIP1) {
      id += blocks.Read<uint8_t>();
    } else if (type == EFI_HII_SIBT_SKIP2) {
      id += blocks.Read<uint16_t>();
    } else if (type == EFI_HII_SIBT_EXT1) {
      blocks.Skip(sizeof(uint8_t));
      SkipExtendedBlock(blocks, blocks.Read<uint8_t>(), 3);
    } else if (type == EFI_HII_SIBT_EXT2) {
      blocks.Skip(sizeof(uint8_t));
      SkipExtendedBlock(blocks, blocks.Read<uint16_t>(), 4);
    } else if (type == EFI_HII_SIBT_EXT4) {
      blocks.Skip(sizeof(uint8_t));
      SkipExtendedBlock(blocks, blocks.Read<uint32_t>(), 6);
    } else if (const auto count = StringsOfBlock(type, blocks)) {
      // A duplicate refers to another id, and SCSU text the platform decodes: both stay the platform's.
      if (type == EFI_HII_SIBT_DUPLICATE) blocks.Skip(sizeof(EFI_STRING_ID));
      for (uint32_t n = 0; n < *count && blocks.Ok(); ++n, ++id) {
        const size_t offset = blocks.Position();
        if (IsScsuBlock(type)) blocks.AsciiString();
        if (!IsUcs2Block(type)) continue;
        blocks.Utf16String();
        if (blocks.Ok() && id <= kLastStringId)
          language.Offsets.push_back({id, base + static_cast<uint32_t>(offset)});
      }
    } else {
      // A block of an unknown kind: where the ids after it lie is unknown.
      break;
    }
  }
  languages_list_.push_back(std::move(language));
}

const StringIndex::Language* StringIndex::FindLanguage(std::string_view code) const {
  const auto found = std::ranges::find(languages_list_, code, &Language::Code);
  return found != languages_list_.end() ? &*found : nullptr;
}

std::optional<std::u16string> StringIndex::Find(std::string_view code, EFI_STRING_ID id) const {
  const Language* language = FindLanguage(code);
  if (language == nullptr) return std::nullopt;
  if (const auto stored = language->Stored.find(id); stored != language->Stored.end()) return stored->second;
  const auto found = std::ranges::lower_bound(language->Offsets, id, {}, &StringOffset::Id);
  if (found == language->Offsets.end() || found->Id != id) return std::nullopt;
  ByteReader text(SliceBytes(ByteSpan(packages_), found->Offset));
  return text.Utf16String();
}

void StringIndex::Store(std::string_view code, EFI_STRING_ID id, const std::u16string& text) {
  const auto found = std::ranges::find(languages_list_, code, &Language::Code);
  if (found != languages_list_.end()) found->Stored[id] = text;
}

void KeepStringIndex(EFI_HII_HANDLE handle, ByteSpan list) {
  if (handle == nullptr) return;
  StringIndex index = StringIndex::Parse(list);
  if (KeptIndex* kept = FindKept(handle)) {
    *kept = {handle, std::move(index)};
  } else {
    gKeptIndexes.push_back({handle, std::move(index)});
  }
}

void MarkStringsChanged(EFI_HII_HANDLE handle) {
  for (KeptIndex& kept : gKeptIndexes) {
    if (handle == nullptr ? !IsOwn(kept.Handle) : kept.Handle == handle) kept.Changed = true;
  }
}

void ForgetStringIndex(EFI_HII_HANDLE handle) {
  std::erase_if(gKeptIndexes, [&](const KeptIndex& kept) { return kept.Handle == handle; });
}

void ForgetStringIndexes() {
  gKeptIndexes.clear();
  gKeptIndexes.shrink_to_fit();
}

void ForgetFormsStringIndexes() {
  std::erase_if(gKeptIndexes, [](const KeptIndex& kept) { return !IsOwn(kept.Handle); });
}

StringIndex* FindStringIndex(EFI_HII_HANDLE handle) {
  KeptIndex* kept = FindUsable(handle);
  if (kept == nullptr || !kept->Changed) return kept != nullptr ? &kept->Index : nullptr;
  // A list that is gone has no index; one that has changed has a new one.
  const auto list = ExportPackageList(handle);
  if (!list) {
    ForgetStringIndex(handle);
    return nullptr;
  }
  kept->Index = StringIndex::Parse(*list);
  kept->Changed = false;
  return &kept->Index;
}

StringIndex* FindCurrentStringIndex(EFI_HII_HANDLE handle) {
  KeptIndex* kept = FindUsable(handle);
  return kept != nullptr && !kept->Changed ? &kept->Index : nullptr;
}

FreshStrings::FreshStrings() {
  ++gFreshStringsDepth;
}

FreshStrings::~FreshStrings() {
  --gFreshStringsDepth;
}
