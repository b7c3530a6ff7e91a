// Data: bytes copied in, compared by content, printed as hex.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/FaultWatch.h"

// Creates data objects from raw bytes and from a vector, then checks length, content, equality,
// hash and printed form, and that a null buffer with a length is refused.
TEST(NSData, HoldsACopyOfTheBytes) {
  unsigned char bytes[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
  id data = sel::dataWithBytes_length(NSData::classObject(), bytes, sizeof bytes);
  // Changes the caller's buffer after the object was made; the object must still start with DE.
  bytes[0] = 0;
  ASSERT_EQ(sel::length(data), 5u);
  EXPECT_EQ(std::memcmp(sel::bytes(data), "\xDE\xAD\xBE\xEF\x01", 5), 0);
  // The hex digits come in groups of four bytes, so the fifth byte stands apart.
  EXPECT_EQ(toUTF8(sel::description(data)), "<deadbeef 01>");

  auto same = NSData::make(std::vector<std::uint8_t>{0xDE, 0xAD, 0xBE, 0xEF, 0x01});
  EXPECT_TRUE(sel::isEqual(data, same));
  // Equal objects must have equal hashes, or lookups in hashed collections would miss them.
  EXPECT_EQ(sel::hash(data), sel::hash(same));
  EXPECT_FALSE(sel::isEqual(data, NSData::make()));
  EXPECT_EQ(sel::length(sel::data(NSData::classObject())), 0u);
}

TEST(NSData, NoBytesForANonZeroLengthIsAFault) {
  testing_support::ExpectFaults faults;
  EXPECT_EQ(sel::dataWithBytes_length(NSData::classObject(), nullptr, 3), nil);
  EXPECT_EQ(faults.count(), 1u);
}
