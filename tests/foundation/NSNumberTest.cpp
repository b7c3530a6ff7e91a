// Numbers: value equality across kinds, hashes that agree with it, conversions and text.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

TEST(NSNumber, EqualValuesAreEqualAcrossKindsAndHashAlike) {
  Class cls = NSNumber::classObject();
  id yes = sel::numberWithBool(cls, true);
  id one = sel::numberWithInt(cls, 1);
  id oneLong = sel::numberWithInteger(cls, 1);
  id onePointZero = sel::numberWithDouble(cls, 1.0);
  for (id a : {yes, one, oneLong, onePointZero})
    for (id b : {yes, one, oneLong, onePointZero}) {
      EXPECT_TRUE(sel::isEqual(a, b));
      EXPECT_EQ(sel::hash(a), sel::hash(b));
    }
  EXPECT_FALSE(sel::isEqual(onePointZero, NSNumber::make(1.5).get()));
  EXPECT_FALSE(sel::isEqual(one, "1"_ns));
}

TEST(NSNumber, CompareOrdersByValueEvenAcrossSignedness) {
  auto huge = NSNumber::make(std::numeric_limits<NSUInteger>::max());
  auto minusOne = NSNumber::make(-1);
  EXPECT_EQ(sel::compare(minusOne, huge.get()), NSOrderedAscending);
  EXPECT_EQ(sel::compare(huge, minusOne.get()), NSOrderedDescending);
  EXPECT_EQ(sel::compare(NSNumber::make(2.5), NSNumber::make(2).get()), NSOrderedDescending);
}

// A number reads as any scalar type: a real is cut toward zero, and one too large for the type
// gives the type's largest value.
TEST(NSNumber, ConversionsCutTowardZeroAndSaturate) {
  auto pi = NSNumber::make(3.75);
  EXPECT_EQ(sel::intValue(pi), 3);
  EXPECT_EQ(sel::integerValue(pi), 3);
  EXPECT_TRUE(sel::boolValue(pi));
  EXPECT_FLOAT_EQ(sel::floatValue(pi), 3.75f);
  EXPECT_EQ(sel::doubleValue(NSNumber::make(7)), 7.0);
  EXPECT_EQ(sel::unsignedIntegerValue(NSNumber::make(1e30)),
            std::numeric_limits<NSUInteger>::max());
}

// The text of a number is its shortest form: a real without trailing zeros, a flag as a digit.
TEST(NSNumber, TextIsTheShortestForm) {
  struct Case {
    const char* name;
    std::function<id()> text;
    const char* expected;
  };
  const Case cases[] = {
      {"string value of a real", [] { return sel::stringValue(NSNumber::make(3.75)); }, "3.75"},
      {"description of a real", [] { return sel::description(NSNumber::make(0.1)); }, "0.1"},
      {"description of a flag", [] { return sel::description(NSNumber::make(true)); }, "1"},
      {"string value of a negative integer", [] { return sel::stringValue(NSNumber::make(-20)); },
       "-20"},
  };
  for (const Case& c : cases) EXPECT_EQ(toUTF8(c.text()), c.expected) << c.name;
}
