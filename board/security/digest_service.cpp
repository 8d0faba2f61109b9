#include "board/security/digest_service.h"

#include <bearssl_hash.h>

#include "platform/support/protocols.h"

namespace board {
namespace {

EFI_STATUS Hash(DIGEST_SERVICE_PROTOCOL*, const EFI_GUID* algorithm, size_t count, const uint8_t* const* data,
                const size_t* sizes, uint8_t* digest) {
  if (*algorithm != EFI_HASH_ALGORITHM_SHA256_GUID) return EFI_UNSUPPORTED;
  br_sha256_context context;
  br_sha256_init(&context);
  for (size_t i = 0; i < count; ++i) br_sha256_update(&context, data[i], sizes[i]);
  br_sha256_out(&context, digest);
  return EFI_SUCCESS;
}

DIGEST_SERVICE_PROTOCOL gDigestService{Hash};

}  // namespace

Sha256Digest Sha256(ByteSpan data) {
  const uint8_t* bytes = data.data();
  const size_t size = data.size();
  Sha256Digest digest;
  Hash(&gDigestService, &EFI_HASH_ALGORITHM_SHA256_GUID, 1, &bytes, &size, digest.data());
  return digest;
}

void InstallDigestService() {
  InstallProtocolOnNewHandle(gDigestService);
}

}  // namespace board
