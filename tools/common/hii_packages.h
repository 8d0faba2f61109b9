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

inline ByteVector HiiPackageList(const EFI_GUID& guid, ByteSpan packages) {
  const ByteVector end = HiiPackage(EFI_HII_PACKAGE_END, {});
  const auto length =
      static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packages.size() + end.size());
  return ByteWriter().Write(guid).Write(length).Bytes(packages).Bytes(end).Take();
}

}  // namespace tools
