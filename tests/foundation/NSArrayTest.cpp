// Arrays: retained elements, equality by element, faults instead of crashes out of range.
#include <gtest/gtest.h>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/FaultWatch.h"

using testing_support::ExpectFaults;

namespace {

// The count includes the reference the test's own variable holds, so an object in no array reads
// 1.
NSUInteger referencesTo(id object) {
  return sel::retainCount(object);
}

}  // namespace

// Every step is checked by count: a reference taken twice or never given back shows at the step
// that caused it.
TEST(NSArray, HoldsAReferenceToEachElementUntilItLetsGo) {
  auto element = NSString::make("element");
  auto other = NSString::make("other");
  {
    auto array = NSMutableArray::make({element});
    // One reference is the test's, the other the array's.
    EXPECT_EQ(referencesTo(element), 2u);
    // The same object in a second slot is retained again, so the array now holds it twice.
    sel::addObject(array, element.get());
    EXPECT_EQ(referencesTo(element), 3u);
    // The element loses one of its two slots (3 to 2) while the newcomer gains one (1 to 2).
    sel::replaceObjectAtIndex_withObject(array, 0, other.get());
    EXPECT_EQ(referencesTo(element), 2u);
    EXPECT_EQ(referencesTo(other), 2u);
    // A copy comes back already owned, so adopt takes it over without another retain; a plain
    // assignment would leave the final counts one too high. The copy retains its elements itself.
    auto frozen = rt::adopt(rt::cast<NSArray>(sel::copy(array)));
    EXPECT_EQ(referencesTo(element), 3u);
    // Emptying the source must not reach the copy, which still holds both.
    sel::removeAllObjects(array);
    EXPECT_EQ(referencesTo(element), 2u);
    EXPECT_EQ(frozen->count(), 2u);
  }
  EXPECT_EQ(referencesTo(element), 1u);
  EXPECT_EQ(referencesTo(other), 1u);
}

TEST(NSArray, EqualityAndSearchUseIsEqual) {
  // The two arrays differ in class, in string objects and in integer against floating number, yet
  // compare equal in both directions.
  auto a = NSArray::make({"x"_ns, NSNumber::make(1)});
  auto b = NSMutableArray::make({NSString::make("x"), NSNumber::make(1.0)});
  EXPECT_TRUE(sel::isEqual(a, b.get()));
  EXPECT_TRUE(sel::isEqual(b, a.get()));
  EXPECT_TRUE(sel::containsObject(a, NSNumber::make(true).get()));
  EXPECT_EQ(sel::indexOfObject(a, NSString::make("x").get()), 0u);
  EXPECT_EQ(sel::indexOfObject(a, "y"_ns), NSUInteger(NSNotFound));
  b->add("y"_ns);
  EXPECT_FALSE(sel::isEqual(a, b.get()));

  // From x, 1, y the first goes and "first" takes its place at index 0. The number made from 1.0
  // describes itself as "1".
  sel::removeObject(b, NSString::make("x").get());
  sel::insertObject_atIndex(b, "first"_ns, 0);
  std::vector<std::string> texts;
  for (id element : *b) texts.push_back(toUTF8(sel::description(element)));
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "1", "y"}));
  EXPECT_EQ(sel::firstObject(b), "first"_ns);
  EXPECT_EQ(sel::lastObject(b), "y"_ns);
}

TEST(NSArray, OutOfRangeAndNilAreFaultsNotCrashes) {
  auto array = NSMutableArray::make({"only"_ns});
  // Declared before the bad calls, so that it collects the one fault each of the four raises.
  ExpectFaults faults;
  EXPECT_EQ(sel::objectAtIndex(array, 1), nil);
  sel::removeObjectAtIndex(array, 5);
  // With one element, index 1 would still append; 2 is the first position out of range.
  sel::insertObject_atIndex(array, "late"_ns, 2);
  sel::addObject(array, nil);
  ASSERT_EQ(faults.count(), 4u);
  EXPECT_EQ(faults.lines()[0],
            "-[NSMutableArray objectAtIndex:]: index 1 beyond bounds of 1 objects");
  EXPECT_EQ(array->count(), 1u);
  EXPECT_EQ(sel::lastObject(NSArray::make()), nil);
}

TEST(NSArray, CopiesAreImmutableAndMutableCopiesIndependent) {
  auto original = NSArray::make({"a"_ns});
  // An immutable array has nothing to protect from change, so its copy is the same object with one
  // more reference.
  auto same = rt::adopt(sel::copy(original));
  EXPECT_EQ(same.get(), original.get());
  auto changeable = rt::adopt(rt::cast<NSMutableArray>(sel::mutableCopy(original)));
  ASSERT_TRUE(changeable);
  changeable->add("b"_ns);
  EXPECT_EQ(original->count(), 1u);
  // Copying a mutable array has to give an immutable one, or a holder of the copy could still see
  // it change.
  auto frozen = rt::adopt(sel::copy(changeable));
  EXPECT_FALSE(rt::dynamicCast<NSMutableArray>(frozen));
  EXPECT_TRUE(sel::isEqual(frozen, changeable.get()));
}
