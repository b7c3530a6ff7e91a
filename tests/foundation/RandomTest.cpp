// The random source draws from the whole 32-bit range, evenly.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

#include "platform/foundation/Random.h"

TEST(Random, DrawsAreSpreadEvenlyOverAllThirtyTwoBits) {
  constexpr int draws = 1 << 16;
  std::array<int, 32> ones{};
  std::array<int, 16> topNibbles{};
  std::set<std::uint32_t> seen;
  for (int i = 0; i < draws; ++i) {
    std::uint32_t value = arc4random();
    seen.insert(value);
    ++topNibbles[value >> 28];
    for (int bit = 0; bit < 32; ++bit) ones[bit] += (value >> bit) & 1;
  }
  // Bounds some twenty standard deviations wide: a fair source never leaves them, a source of
  // fewer bits (a 31-bit rand, a 16-bit one) or a stuck one always does.
  for (int bit = 0; bit < 32; ++bit) EXPECT_NEAR(ones[bit], draws / 2, draws / 20) << bit;
  for (int n : topNibbles) EXPECT_NEAR(n, draws / 16, draws / 64);
  EXPECT_GT(seen.size(), std::size_t(draws - 10));
}
