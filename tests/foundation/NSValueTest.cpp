// Geometry structures cross sends by value under the platform's encodings, and box into NSValue.
#include <gtest/gtest.h>

#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSValue.h"
#include "platform/runtime/NSObject.h"

// Pins three things: the encoding text a signature carries for each structure, the round trip of a
// structure through its box, and the arithmetic of the rectangle helpers. Boxes made through the
// selector and through the direct maker are compared with each other, so the two ways must give
// interchangeable objects.
TEST(NSValue, StructuresCarryThePlatformEncodings) {
  EXPECT_EQ(rt::signatureOf<NSRect>()->text, "{CGRect={CGPoint=dd}{CGSize=dd}}@:");
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument in two.
  EXPECT_EQ((rt::signatureOf<void, NSRange>()->text), "v@:{_NSRange=QQ}");
  EXPECT_EQ(rt::signatureOf<NSPoint>()->text, "{CGPoint=dd}@:");
  EXPECT_EQ(rt::signatureOf<NSSize>()->text, "{CGSize=dd}@:");
}

TEST(NSValue, BoxesEachStructureAndComparesByContents) {
  Class cls = NSValue::classObject();
  NSRect frame = NSMakeRect(10, 20, 300, 400);
  id rect = sel::valueWithRect(cls, frame);
  EXPECT_EQ(sel::rectValue(rect), frame);
  EXPECT_EQ(sel::rangeValue(sel::valueWithRange(cls, NSMakeRange(3, 4))), NSMakeRange(3, 4));
  EXPECT_EQ(sel::pointValue(sel::valueWithPoint(cls, NSMakePoint(1, 2))), NSMakePoint(1, 2));
  EXPECT_EQ(sel::sizeValue(sel::valueWithSize(cls, NSMakeSize(5, 6))), NSMakeSize(5, 6));

  auto same = NSValue::make(frame);
  EXPECT_TRUE(sel::isEqual(rect, same.get()));
  EXPECT_EQ(sel::hash(rect), sel::hash(same));
  // A size is not a point even with the same numbers; asking for another kind gives zero.
  auto size = NSValue::make(NSMakeSize(1, 2));
  EXPECT_FALSE(sel::isEqual(size, NSValue::make(NSMakePoint(1, 2)).get()));
  EXPECT_EQ(sel::rectValue(size), NSRect{});
  EXPECT_EQ(toUTF8(sel::description(rect)), "NSRect: {{10, 20}, {300, 400}}");
}

TEST(NSGeometry, InsetAndIntegralRectangles) {
  EXPECT_EQ(NSInsetRect(NSMakeRect(0, 0, 10, 20), 1, 2), NSMakeRect(1, 2, 8, 16));
  EXPECT_EQ(NSInsetRect(NSMakeRect(0, 0, 10, 20), -1, 0), NSMakeRect(-1, 0, 12, 20));
  // Edges move outwards: y runs from 1.2 to 5.1, which widens to 1 and 6, so the height becomes 5,
  // not the rounded 4.
  EXPECT_EQ(NSIntegralRect(NSMakeRect(0.5, 1.2, 10.2, 3.9)), NSMakeRect(0, 1, 11, 5));
  EXPECT_EQ(NSIntegralRect(NSMakeRect(-0.5, -0.5, 1, 1)), NSMakeRect(-1, -1, 2, 2));
  // A rectangle without width is empty, and its origin is dropped as well.
  EXPECT_EQ(NSIntegralRect(NSMakeRect(3, 4, 0, 5)), NSZeroRect);
  EXPECT_TRUE(NSPointInRect(NSMakePoint(0, 0), NSMakeRect(0, 0, 1, 1)));
  // The far edge is outside, the near one inside.
  EXPECT_FALSE(NSPointInRect(NSMakePoint(1, 0.5), NSMakeRect(0, 0, 1, 1)));
}
