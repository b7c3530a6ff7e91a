// Arrays: retained elements, equality by element, faults instead of crashes out of range.
#include <gtest/gtest.h>

#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "tests/support/FaultWatch.h"

using testing_support::ExpectFaults;

namespace {

NSUInteger referencesTo(id object) { return rt::msg<NSUInteger>(object, "retainCount"_sel); }

}  // namespace

TEST(NSArray, HoldsAReferenceToEachElementUntilItLetsGo) {
  auto element = NSString::make("element");
  auto other = NSString::make("other");
  {
    auto array = NSMutableArray::make({element});
    EXPECT_EQ(referencesTo(element), 2u);
    rt::msg<void>(array, "addObject:"_sel, element.get());
    EXPECT_EQ(referencesTo(element), 3u);
    rt::msg<void>(array, "replaceObjectAtIndex:withObject:"_sel, NSUInteger{0}, other.get());
    EXPECT_EQ(referencesTo(element), 2u);
    EXPECT_EQ(referencesTo(other), 2u);
    auto frozen = rt::adopt(rt::msg<NSArray*>(array, "copy"_sel));
    EXPECT_EQ(referencesTo(element), 3u);
    rt::msg<void>(array, "removeAllObjects"_sel);
    EXPECT_EQ(referencesTo(element), 2u);
    EXPECT_EQ(frozen->count(), 2u);
  }
  EXPECT_EQ(referencesTo(element), 1u);
  EXPECT_EQ(referencesTo(other), 1u);
}

TEST(NSArray, EqualityAndSearchUseIsEqual) {
  auto a = NSArray::make({"x"_ns, NSNumber::make(1)});
  auto b = NSMutableArray::make({NSString::make("x"), NSNumber::make(1.0)});
  EXPECT_TRUE(rt::msg<BOOL>(a, "isEqual:"_sel, b.get()));
  EXPECT_TRUE(rt::msg<BOOL>(b, "isEqual:"_sel, a.get()));
  EXPECT_TRUE(rt::msg<BOOL>(a, "containsObject:"_sel, NSNumber::make(true).get()));
  EXPECT_EQ(rt::msg<NSUInteger>(a, "indexOfObject:"_sel, NSString::make("x").get()), 0u);
  EXPECT_EQ(rt::msg<NSUInteger>(a, "indexOfObject:"_sel, "y"_ns), NSUInteger(NSNotFound));
  b->add("y"_ns);
  EXPECT_FALSE(rt::msg<BOOL>(a, "isEqual:"_sel, b.get()));

  rt::msg<void>(b, "removeObject:"_sel, NSString::make("x").get());
  rt::msg<void>(b, "insertObject:atIndex:"_sel, "first"_ns, NSUInteger{0});
  std::vector<std::string> texts;
  for (id element : *b) texts.push_back(toUTF8(rt::msg<NSString*>(element, "description"_sel)));
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "1", "y"}));
  EXPECT_EQ(rt::msg<id>(b, "firstObject"_sel), "first"_ns);
  EXPECT_EQ(rt::msg<id>(b, "lastObject"_sel), "y"_ns);
}

TEST(NSArray, OutOfRangeAndNilAreFaultsNotCrashes) {
  auto array = NSMutableArray::make({"only"_ns});
  ExpectFaults faults;
  EXPECT_EQ(rt::msg<id>(array, "objectAtIndex:"_sel, NSUInteger{1}), nil);
  rt::msg<void>(array, "removeObjectAtIndex:"_sel, NSUInteger{5});
  rt::msg<void>(array, "insertObject:atIndex:"_sel, "late"_ns, NSUInteger{2});
  rt::msg<void>(array, "addObject:"_sel, nil);
  ASSERT_EQ(faults.count(), 4u);
  EXPECT_EQ(faults.lines()[0], "-[NSMutableArray objectAtIndex:]: index 1 beyond bounds of 1 objects");
  EXPECT_EQ(array->count(), 1u);
  EXPECT_EQ(rt::msg<id>(NSArray::make(), "lastObject"_sel), nil);
}

TEST(NSArray, CopiesAreImmutableAndMutableCopiesIndependent) {
  auto original = NSArray::make({"a"_ns});
  auto same = rt::adopt(rt::msg<id>(original, "copy"_sel));
  EXPECT_EQ(same.get(), original.get());
  auto changeable = rt::adopt(rt::msg<NSMutableArray*>(original, "mutableCopy"_sel));
  ASSERT_TRUE(changeable);
  changeable->add("b"_ns);
  EXPECT_EQ(original->count(), 1u);
  auto frozen = rt::adopt(rt::msg<id>(changeable, "copy"_sel));
  EXPECT_FALSE(rt::dynamicCast<NSMutableArray>(frozen));
  EXPECT_TRUE(rt::msg<BOOL>(frozen, "isEqual:"_sel, changeable.get()));
}
