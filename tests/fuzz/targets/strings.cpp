// Other drivers' string packages, as the engine's index of their strings reads them.
#include "engine/library/languages.h"
#include "engine/library/string_index.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/built_files.h"
#include "tools/common/hii_packages.h"

namespace {

// Past the ids that a seed gives out, so that lookups also land in skipped runs and beyond the end.
constexpr EFI_STRING_ID kLastIdAsked = 600;

// Texts, runs of texts with a font, a skip and an extended block between them.
ByteVector MixedBlocks() {
  ByteWriter blocks;
  blocks.Write(EFI_HII_SIBT_STRING_UCS2).Utf16String(u"English");
  blocks.Write(EFI_HII_SIBT_STRINGS_UCS2).Write(uint16_t{2}).Utf16String(u"a").Utf16String(u"b");
  blocks.Write(EFI_HII_SIBT_SKIP1).Write(uint8_t{3});
  blocks.Write(uint8_t{0x31}).Write(uint8_t{0x40}).Write(uint16_t{6}).Write(uint16_t{0});
  blocks.Write(EFI_HII_SIBT_DUPLICATE).Write(EFI_STRING_ID{2});
  blocks.Write(uint8_t{0x17}).Write(uint8_t{1}).Write(uint16_t{1}).Utf16String(u"c");
  const ByteVector package = tools::HiiStringPackage("en-US", blocks.View());
  return tools::HiiPackageList({}, package);
}

Inputs PrepareStrings() {
  return {MixedBlocks(), ReadBuiltFile("generated/strings.hpk")};
}

void RunStrings(ByteSpan list) {
  const StringIndex index = StringIndex::Parse(list);
  for (const std::string_view language : SplitLanguageList(index.Languages())) {
    Require(!index.Find(language, 0), "a text under id 0");
    for (EFI_STRING_ID id = 1; id <= kLastIdAsked; ++id) {
      if (const auto text = index.Find(language, id)) Touch(BytesOfElements(*text));
    }
  }
}

const FuzzTargetRegistration kStrings("strings", PrepareStrings, RunStrings);

}  // namespace
