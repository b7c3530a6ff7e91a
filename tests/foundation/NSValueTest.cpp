// Geometry structures cross sends by value under the platform's encodings, and box into NSValue.
#include <gtest/gtest.h>

#include "platform/foundation/NSValue.h"
#include "platform/foundation/NSString.h"

TEST(NSValue, StructuresCarryThePlatformEncodings) {
  EXPECT_EQ(rt::signatureOf<NSRect>()->text, "{CGRect={CGPoint=dd}{CGSize=dd}}@:");
  EXPECT_EQ((rt::signatureOf<void, NSRange>()->text), "v@:{_NSRange=QQ}");
  EXPECT_EQ(rt::signatureOf<NSPoint>()->text, "{CGPoint=dd}@:");
  EXPECT_EQ(rt::signatureOf<NSSize>()->text, "{CGSize=dd}@:");
}

TEST(NSValue, BoxesEachStructureAndComparesByContents) {
  Class cls = NSValue::classObject();
  NSRect frame = NSMakeRect(10, 20, 300, 400);
  id rect = rt::msg<id>(cls, "valueWithRect:"_sel, frame);
  EXPECT_EQ(rt::msg<NSRect>(rect, "rectValue"_sel), frame);
  EXPECT_EQ(rt::msg<NSRange>(rt::msg<id>(cls, "valueWithRange:"_sel, NSMakeRange(3, 4)),
                             "rangeValue"_sel),
            NSMakeRange(3, 4));
  EXPECT_EQ(rt::msg<NSPoint>(rt::msg<id>(cls, "valueWithPoint:"_sel, NSMakePoint(1, 2)),
                             "pointValue"_sel),
            NSMakePoint(1, 2));
  EXPECT_EQ(rt::msg<NSSize>(rt::msg<id>(cls, "valueWithSize:"_sel, NSMakeSize(5, 6)),
                            "sizeValue"_sel),
            NSMakeSize(5, 6));

  auto same = NSValue::make(frame);
  EXPECT_TRUE(rt::msg<BOOL>(rect, "isEqual:"_sel, same.get()));
  EXPECT_EQ(rt::msg<NSUInteger>(rect, "hash"_sel), rt::msg<NSUInteger>(same, "hash"_sel));
  // A size is not a point even with the same numbers; asking for another kind gives zero.
  auto size = NSValue::make(NSMakeSize(1, 2));
  EXPECT_FALSE(rt::msg<BOOL>(size, "isEqual:"_sel, NSValue::make(NSMakePoint(1, 2)).get()));
  EXPECT_EQ(rt::msg<NSRect>(size, "rectValue"_sel), NSRect{});
  EXPECT_EQ(toUTF8(rt::msg<NSString*>(rect, "description"_sel)), "NSRect: {{10, 20}, {300, 400}}");
}

TEST(NSGeometry, InsetAndIntegralRectangles) {
  EXPECT_EQ(NSInsetRect(NSMakeRect(0, 0, 10, 20), 1, 2), NSMakeRect(1, 2, 8, 16));
  EXPECT_EQ(NSInsetRect(NSMakeRect(0, 0, 10, 20), -1, 0), NSMakeRect(-1, 0, 12, 20));
  EXPECT_EQ(NSIntegralRect(NSMakeRect(0.5, 1.2, 10.2, 3.9)), NSMakeRect(0, 1, 11, 5));
  EXPECT_EQ(NSIntegralRect(NSMakeRect(-0.5, -0.5, 1, 1)), NSMakeRect(-1, -1, 2, 2));
  EXPECT_EQ(NSIntegralRect(NSMakeRect(3, 4, 0, 5)), NSZeroRect);
  EXPECT_TRUE(NSPointInRect(NSMakePoint(0, 0), NSMakeRect(0, 0, 1, 1)));
  EXPECT_FALSE(NSPointInRect(NSMakePoint(1, 0.5), NSMakeRect(0, 0, 1, 1)));
}
