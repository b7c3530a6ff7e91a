// Numbers: value equality across kinds, hashes that agree with it, conversions and text.
#include <gtest/gtest.h>

#include <limits>

#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"

TEST(NSNumber, EqualValuesAreEqualAcrossKindsAndHashAlike) {
  Class cls = NSNumber::classObject();
  id yes = rt::msg<id>(cls, "numberWithBool:"_sel, true);
  id one = rt::msg<id>(cls, "numberWithInt:"_sel, 1);
  id oneLong = rt::msg<id>(cls, "numberWithInteger:"_sel, NSInteger{1});
  id onePointZero = rt::msg<id>(cls, "numberWithDouble:"_sel, 1.0);
  for (id a : {yes, one, oneLong, onePointZero})
    for (id b : {yes, one, oneLong, onePointZero}) {
      EXPECT_TRUE(rt::msg<BOOL>(a, "isEqual:"_sel, b));
      EXPECT_EQ(rt::msg<NSUInteger>(a, "hash"_sel), rt::msg<NSUInteger>(b, "hash"_sel));
    }
  EXPECT_FALSE(rt::msg<BOOL>(onePointZero, "isEqual:"_sel, NSNumber::make(1.5).get()));
  EXPECT_FALSE(rt::msg<BOOL>(one, "isEqual:"_sel, "1"_ns));
}

TEST(NSNumber, CompareOrdersByValueEvenAcrossSignedness) {
  auto huge = NSNumber::make(std::numeric_limits<NSUInteger>::max());
  auto minusOne = NSNumber::make(-1);
  EXPECT_EQ(rt::msg<NSComparisonResult>(minusOne, "compare:"_sel, huge.get()), NSOrderedAscending);
  EXPECT_EQ(rt::msg<NSComparisonResult>(huge, "compare:"_sel, minusOne.get()), NSOrderedDescending);
  EXPECT_EQ(rt::msg<NSComparisonResult>(NSNumber::make(2.5), "compare:"_sel,
                                        NSNumber::make(2).get()),
            NSOrderedDescending);
}

TEST(NSNumber, ConversionsAndText) {
  auto pi = NSNumber::make(3.75);
  EXPECT_EQ(rt::msg<int>(pi, "intValue"_sel), 3);
  EXPECT_EQ(rt::msg<NSInteger>(pi, "integerValue"_sel), 3);
  EXPECT_TRUE(rt::msg<BOOL>(pi, "boolValue"_sel));
  EXPECT_FLOAT_EQ(rt::msg<float>(pi, "floatValue"_sel), 3.75f);
  EXPECT_EQ(toUTF8(rt::msg<NSString*>(pi, "stringValue"_sel)), "3.75");
  EXPECT_EQ(toUTF8(rt::msg<NSString*>(NSNumber::make(0.1), "description"_sel)), "0.1");
  EXPECT_EQ(toUTF8(rt::msg<NSString*>(NSNumber::make(true), "description"_sel)), "1");
  EXPECT_EQ(toUTF8(rt::msg<NSString*>(NSNumber::make(-20L), "stringValue"_sel)), "-20");
  EXPECT_EQ(rt::msg<double>(NSNumber::make(7), "doubleValue"_sel), 7.0);
  EXPECT_EQ(rt::msg<NSUInteger>(NSNumber::make(1e30), "unsignedIntegerValue"_sel),
            std::numeric_limits<NSUInteger>::max());
}
