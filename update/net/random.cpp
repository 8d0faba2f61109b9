#include "update/net/random.h"

#include "platform/hardware/hardware.h"
#include "platform/support/protocols.h"
#include "platform/support/services.h"
#include "platform/uefi/rng.h"
#include "update/net/ppp/md5.h"

namespace {

using Digest = std::array<uint8_t, 16>;

enum class Use : uint8_t { NextState, Output };

// The state never leaves this file: what is drawn is a digest of it, not the state itself.
struct Generator {
  Digest State{};
  uint64_t Draws = 0;
  bool Seeded = false;
};

Generator gGenerator;

Digest Mix(Use use, ByteSpan more) {
  return MD5_Hash(ByteWriter().Write(use).Bytes(gGenerator.State).Write(gGenerator.Draws).Bytes(more).View());
}

void Seed() {
  EFI_TIME time{};
  gRT->GetTime(&time, nullptr);
  gGenerator.State = Mix(Use::NextState, ByteWriter().Write(time).Write(hardware::ReadTimeStamp()).View());
  gGenerator.Seeded = true;
}

std::optional<uint32_t> FromPlatform() {
  auto* generator = LocateProtocol<EFI_RNG_PROTOCOL>();
  uint32_t value = 0;
  if (generator == nullptr ||
      EFI_ERROR(generator->GetRNG(generator, nullptr, sizeof(value), MutableBytesOf(value).data())))
    return std::nullopt;
  return value;
}

}  // namespace

uint32_t NET_Random() {
  if (const auto value = FromPlatform()) return *value;
  if (!gGenerator.Seeded) Seed();
  // The moment of each draw adds what the network's timing makes of it.
  const Digest output = Mix(Use::Output, {});
  gGenerator.State = Mix(Use::NextState, BytesOf(hardware::ReadTimeStamp()));
  ++gGenerator.Draws;
  return ByteReader(output).Read<uint32_t>();
}
