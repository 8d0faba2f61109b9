#include "platform/support/signature.h"

#include <bearssl.h>

#include "generated/public_key.h"

bool HasFirmwareSignature(ByteSpan data, ByteSpan signature) {
  uint8_t digest[br_sha256_SIZE];
  br_sha256_context hash;
  br_sha256_init(&hash);
  br_sha256_update(&hash, data.data(), data.size());
  br_sha256_out(&hash, digest);

  ByteVector modulus = ToVector(settings::kPublicModulus);
  ByteVector exponent = ByteWriter().BigEndian(settings::kPublicExponent).Take();
  const br_rsa_public_key key{modulus.data(), modulus.size(), exponent.data(), exponent.size()};
  uint8_t signed_digest[br_sha256_SIZE];
  return br_rsa_i31_pkcs1_vrfy(signature.data(), signature.size(), BR_HASH_OID_SHA256, sizeof(signed_digest),
                               &key, signed_digest) != 0 &&
         SameBytes(digest, signed_digest);
}
