// The platform's message digests.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_HASH_ALGORITHM_SHA256_GUID = "51AA59DE-FDF2-4EA3-BC63-875FB7842EE9"_guid;
inline constexpr size_t kSha256DigestSize = 32;

struct DIGEST_SERVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "5F87BA17-957D-433D-9E15-C0E7C8798899"_guid;

  // One digest over `Count` pieces of data.
  EFI_STATUS (*Hash)(DIGEST_SERVICE_PROTOCOL* This, const EFI_GUID* Algorithm, size_t Count,
                     const uint8_t* const* Data, const size_t* Sizes, uint8_t* Digest);
};
