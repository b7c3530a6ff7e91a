// Dictionaries: keys equal by value, insertion order, copies of keys, nil handling.
#include <gtest/gtest.h>

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSMutableString.h"
#include "platform/foundation/NSNumber.h"
#include "tests/support/FaultWatch.h"

using testing_support::ExpectFaults;

TEST(NSDictionary, StringKeysMatchByTextNotIdentity) {
  auto defaults = NSMutableDictionary::make({{"VTDFDeferroMode"_ns, NSNumber::make(1)}});
  auto sameText = NSString::make("VTDFDeferroMode");
  EXPECT_EQ(toUTF8(rt::msg<id>(rt::msg<id>(defaults, "objectForKey:"_sel, sameText.get()),
                               "description"_sel)),
            "1");
  // Setting under an equal key replaces, it does not add.
  rt::msg<void>(defaults, "setObject:forKey:"_sel, NSNumber::make(2).get(), sameText.get());
  EXPECT_EQ(defaults->count(), 1u);
  EXPECT_EQ(rt::msg<NSInteger>(defaults->objectForKey("VTDFDeferroMode"_ns), "integerValue"_sel),
            2);
  // Numbers work as keys too, by value.
  defaults->setObjectForKey("two"_ns, NSNumber::make(2));
  EXPECT_EQ(defaults->objectForKey(NSNumber::make(2.0)), "two"_ns);
}

TEST(NSDictionary, AMutableKeyIsCopiedSoLaterChangesDoNotMoveIt) {
  auto key = NSMutableString::make("key");
  auto dictionary = NSMutableDictionary::make();
  dictionary->setObjectForKey("value"_ns, key);
  key->append("-changed");
  EXPECT_EQ(dictionary->objectForKey("key"_ns), "value"_ns);
  EXPECT_EQ(dictionary->objectForKey(key), nil);
}

TEST(NSDictionary, KeepsInsertionOrderThroughRemovals) {
  auto d = NSMutableDictionary::make({{"b"_ns, "1"_ns}, {"a"_ns, "2"_ns}, {"c"_ns, "3"_ns}});
  rt::msg<void>(d, "removeObjectForKey:"_sel, "b"_ns);
  rt::msg<void>(d, "setValue:forKey:"_sel, "4"_ns, "d"_ns);
  rt::msg<void>(d, "setValue:forKey:"_sel, nil, "a"_ns);
  auto keys = rt::msg<NSArray*>(d, "allKeys"_sel);
  EXPECT_TRUE(rt::msg<BOOL>(keys, "isEqual:"_sel, NSArray::make({"c"_ns, "d"_ns}).get()));
  EXPECT_EQ(toUTF8(rt::msg<NSString*>(d, "description"_sel)), "{\n    c = 3;\n    d = 4;\n}");
  EXPECT_EQ(d->objectForKey("b"_ns), nil);
  EXPECT_EQ(d->objectForKey("c"_ns), "3"_ns);
}

TEST(NSDictionary, EqualityIgnoresOrderAndCopiesAreIndependent) {
  auto a = NSDictionary::make({{"x"_ns, NSNumber::make(1)}, {"y"_ns, "z"_ns}});
  auto b = NSMutableDictionary::make({{"y"_ns, "z"_ns}, {"x"_ns, NSNumber::make(1.0)}});
  EXPECT_TRUE(rt::msg<BOOL>(a, "isEqual:"_sel, b.get()));
  auto changeable = rt::adopt(rt::msg<NSMutableDictionary*>(a, "mutableCopy"_sel));
  ASSERT_TRUE(changeable);
  rt::msg<void>(changeable, "addEntriesFromDictionary:"_sel,
                NSDictionary::make({{"x"_ns, NSNumber::make(5)}}).get());
  EXPECT_FALSE(rt::msg<BOOL>(a, "isEqual:"_sel, changeable.get()));
  EXPECT_EQ(rt::msg<NSInteger>(a->objectForKey("x"_ns), "integerValue"_sel), 1);
  auto frozen = rt::adopt(rt::msg<id>(changeable, "copy"_sel));
  EXPECT_FALSE(rt::dynamicCast<NSMutableDictionary>(frozen));
  EXPECT_TRUE(rt::msg<BOOL>(frozen, "isEqual:"_sel, changeable.get()));
}

TEST(NSDictionary, NilKeyOrObjectIsAFaultAndChangesNothing) {
  auto d = NSMutableDictionary::make();
  ExpectFaults faults;
  rt::msg<void>(d, "setObject:forKey:"_sel, nil, "k"_ns);
  rt::msg<void>(d, "setObject:forKey:"_sel, "v"_ns, nil);
  EXPECT_EQ(faults.count(), 2u);
  EXPECT_EQ(d->count(), 0u);
  EXPECT_EQ(rt::msg<id>(d, "objectForKey:"_sel, nil), nil);
}
