#include "update/net/random.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "platform/support/protocols.h"
#include "platform/uefi/rng.h"

namespace {

constexpr uint8_t kPlatformByte = 0xA5;

// Numbers made of the clock differ in its lowest fields only, so that one draw tells the next.
TEST(Random, ComesFromThePlatformsGeneratorElseTellsNothingOfTheNext) {
  constexpr size_t kDraws = 256;
  constexpr int kFewBits = 8;
  std::set<uint32_t> drawn;
  size_t alike = 0;
  for (uint32_t draw = 0, previous = NET_Random(); draw < kDraws; ++draw) {
    const uint32_t value = NET_Random();
    drawn.insert(value);
    if (std::popcount(value ^ previous) < kFewBits) ++alike;
    previous = value;
  }
  EXPECT_EQ(drawn.size(), kDraws);
  EXPECT_LE(alike, 2u);

  static EFI_RNG_PROTOCOL generator{.GetRNG = [](auto, auto, size_t length, uint8_t* value) {
    std::fill_n(value, length, kPlatformByte);
    return EFI_SUCCESS;
  }};
  InstallProtocolOnNewHandle(generator);
  EXPECT_EQ(NET_Random(), 0xA5A5A5A5u);
}

}  // namespace
