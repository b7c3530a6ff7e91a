// Dictionaries: keys equal by value, insertion order, copies of keys, nil handling.
#include <gtest/gtest.h>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/FaultWatch.h"

using testing_support::ExpectFaults;

// Drives dictionaries through the selectors and through their direct C++ methods, which must agree
// on the same storage. Lookups go by the value of a key, so the tests look up with a different
// object of equal text or number. Later tests follow a key changed after insertion, the order left
// by removals, the independence of copies, and the difference between setting nil as an object and
// as a value.
TEST(NSDictionary, StringKeysMatchByTextNotIdentity) {
  auto defaults = NSMutableDictionary::make({{"VTDFDeferroMode"_ns, NSNumber::make(1)}});
  auto sameText = NSString::make("VTDFDeferroMode");
  EXPECT_EQ(toUTF8(sel::description(sel::objectForKey(defaults, sameText.get()))), "1");
  // Setting under an equal key replaces, it does not add.
  sel::setObject_forKey(defaults, NSNumber::make(2).get(), sameText.get());
  EXPECT_EQ(defaults->count(), 1u);
  EXPECT_EQ(sel::integerValue(defaults->objectForKey("VTDFDeferroMode"_ns)), 2);
  // Numbers work as keys too, by value.
  defaults->setObjectForKey("two"_ns, NSNumber::make(2));
  // The key was stored as the integer 2 and is found with the real 2.0, since equal numbers are
  // one key whatever their kind.
  EXPECT_EQ(defaults->objectForKey(NSNumber::make(2.0)), "two"_ns);
}

TEST(NSDictionary, AMutableKeyIsCopiedSoLaterChangesDoNotMoveIt) {
  auto key = NSMutableString::make("key");
  auto dictionary = NSMutableDictionary::make();
  dictionary->setObjectForKey("value"_ns, key);
  // The caller's object now reads "key-changed", but the dictionary holds its own copy reading
  // "key". The old text still finds the value and the changed object does not.
  key->append("-changed");
  EXPECT_EQ(dictionary->objectForKey("key"_ns), "value"_ns);
  EXPECT_EQ(dictionary->objectForKey(key), nil);
}

TEST(NSDictionary, KeepsInsertionOrderThroughRemovals) {
  auto d = NSMutableDictionary::make({{"b"_ns, "1"_ns}, {"a"_ns, "2"_ns}, {"c"_ns, "3"_ns}});
  sel::removeObjectForKey(d, "b"_ns);
  sel::setValue_forKey(d, "4"_ns, "d"_ns);
  // Setting a nil value removes the key, where setting a nil object is a fault. The order goes b a
  // c, then a c, a c d, and finally c d.
  sel::setValue_forKey(d, nil, "a"_ns);
  auto keys = sel::allKeys(d);
  EXPECT_TRUE(sel::isEqual(keys, NSArray::make({"c"_ns, "d"_ns}).get()));
  EXPECT_EQ(toUTF8(sel::description(d)), "{\n    c = 3;\n    d = 4;\n}");
  EXPECT_EQ(d->objectForKey("b"_ns), nil);
  EXPECT_EQ(d->objectForKey("c"_ns), "3"_ns);
}

TEST(NSDictionary, EqualityIgnoresOrderAndCopiesAreIndependent) {
  auto a = NSDictionary::make({{"x"_ns, NSNumber::make(1)}, {"y"_ns, "z"_ns}});
  auto b = NSMutableDictionary::make({{"y"_ns, "z"_ns}, {"x"_ns, NSNumber::make(1.0)}});
  EXPECT_TRUE(sel::isEqual(a, b.get()));
  // A mutable copy arrives already owned by the caller, so the reference is adopted.
  auto changeable = rt::adopt(rt::cast<NSMutableDictionary>(sel::mutableCopy(a)));
  ASSERT_TRUE(changeable);
  sel::addEntriesFromDictionary(changeable,
                                NSDictionary::make({{"x"_ns, NSNumber::make(5)}}).get());
  // Replacing x in the copy must leave the 1 in the original, which the next check reads back.
  EXPECT_FALSE(sel::isEqual(a, changeable.get()));
  EXPECT_EQ(sel::integerValue(a->objectForKey("x"_ns)), 1);
  auto frozen = rt::adopt(sel::copy(changeable));
  // Copying a mutable dictionary gives an immutable one with equal contents.
  EXPECT_FALSE(rt::dynamicCast<NSMutableDictionary>(frozen));
  EXPECT_TRUE(sel::isEqual(frozen, changeable.get()));
}

TEST(NSDictionary, NilKeyOrObjectIsAFaultAndChangesNothing) {
  auto d = NSMutableDictionary::make();
  // The watch must exist before the bad calls so that it counts both of them.
  ExpectFaults faults;
  sel::setObject_forKey(d, nil, "k"_ns);
  sel::setObject_forKey(d, "v"_ns, nil);
  EXPECT_EQ(faults.count(), 2u);
  EXPECT_EQ(d->count(), 0u);
  EXPECT_EQ(sel::objectForKey(d, nil), nil);
}
