// The wrappers in which strings, forms and fonts are handed to the HII database.
#pragma once

#include "platform/support/bytes.h"
#include "platform/uefi/hii.h"

namespace tools {

inline ByteVector HiiPackage(uint8_t type, ByteSpan body) {
  constexpr int kLengthBits = 24;
  const auto length = static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_HEADER) + body.size());
  return ByteWriter().Write(length | uint32_t{type} << kLengthBits).Bytes(body).Take();
}

// The first string of the blocks is the language's own name.
inline ByteVector HiiStringPackage(std::string_view language, ByteSpan blocks) {
  const auto header_size = static_cast<uint32_t>(sizeof(EFI_HII_STRING_PACKAGE_HDR) + language.size() + 1);
  const EFI_HII_STRING_PACKAGE_HDR header{
      .HdrSize = header_size, .StringInfoOffset = header_size, .LanguageName = 1};
  ByteWriter body;
  body.Bytes(BytesOf(header).subspan(sizeof(header.Header)))
      .AsciiString(language)
      .Bytes(blocks)
      .Write(EFI_HII_SIBT_END);
  return HiiPackage(EFI_HII_PACKAGE_STRINGS, body.View());
}

inline ByteVector HiiPackageList(const EFI_GUID& guid, ByteSpan packages) {
  const ByteVector end = HiiPackage(EFI_HII_PACKAGE_END, {});
  const auto length =
      static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packages.size() + end.size());
  return ByteWriter().Write(guid).Write(length).Bytes(packages).Bytes(end).Take();
}

}  // namespace tools
