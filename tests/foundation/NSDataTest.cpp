// Data: bytes copied in, compared by content, printed as hex.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "tests/support/FaultWatch.h"

TEST(NSData, HoldsACopyOfTheBytes) {
  unsigned char bytes[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
  id data = rt::msg<id>(NSData::classObject(), "dataWithBytes:length:"_sel,
                        static_cast<const void*>(bytes), NSUInteger{sizeof bytes});
  bytes[0] = 0;
  ASSERT_EQ(rt::msg<NSUInteger>(data, "length"_sel), 5u);
  EXPECT_EQ(std::memcmp(rt::msg<const void*>(data, "bytes"_sel), "\xDE\xAD\xBE\xEF\x01", 5), 0);
  EXPECT_EQ(toUTF8(rt::msg<NSString*>(data, "description"_sel)), "<deadbeef 01>");

  auto same = NSData::make(std::vector<std::uint8_t>{0xDE, 0xAD, 0xBE, 0xEF, 0x01});
  EXPECT_TRUE(rt::msg<BOOL>(data, "isEqual:"_sel, same.get()));
  EXPECT_EQ(rt::msg<NSUInteger>(data, "hash"_sel), rt::msg<NSUInteger>(same, "hash"_sel));
  EXPECT_FALSE(rt::msg<BOOL>(data, "isEqual:"_sel, NSData::make().get()));
  EXPECT_EQ(rt::msg<NSUInteger>(rt::msg<id>(NSData::classObject(), "data"_sel), "length"_sel), 0u);
}

TEST(NSData, NoBytesForANonZeroLengthIsAFault) {
  testing_support::ExpectFaults faults;
  EXPECT_EQ(rt::msg<id>(NSData::classObject(), "dataWithBytes:length:"_sel,
                        static_cast<const void*>(nullptr), NSUInteger{3}),
            nil);
  EXPECT_EQ(faults.count(), 1u);
}
