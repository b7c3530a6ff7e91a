// Sends: typed, cached, nil-safe, and loud about what does not fit.
#include <gtest/gtest.h>

#include "platform/runtime/Objc.h"
#include "tests/support/FaultWatch.h"

using testing_support::ExpectFaults;

namespace {

struct Counter : NSObject {
  DEFERRO_OBJECT(Counter, NSObject);
  long value = 0;
  void add(long n) { value += n; }
  long current() const { return value; }
};

NSInteger twice(id self, SEL, NSInteger n) { return 2 * n; }
id makeCounter(Class self, SEL) { return rt::msg<id>(rt::msg<id>(self, "alloc"_sel), "init"_sel); }

}  // namespace

DEFERRO_IMPLEMENT(Counter, NSObject) {
  c.method<&Counter::add>("add:").method<&Counter::current>("current").method<&twice>("twice:");
  c.classMethod<&makeCounter>("counter");
  c.field<&Counter::value>("_value");
}

TEST(Messaging, TypedSendReachesTheImplementationEveryTime) {
  auto counter = rt::adopt(rt::msg<Counter*>(Counter::classObject(), "counter"_sel));
  ASSERT_TRUE(counter);
  // The first send fills the cache, the second is answered from it.
  for (int round = 0; round < 2; ++round) rt::msg<void>(counter, "add:"_sel, 20L);
  EXPECT_EQ(rt::msg<long>(counter, "current"_sel), 40);
  EXPECT_EQ(rt::msg<NSInteger>(counter, "twice:"_sel, NSInteger{21}), 42);
}

TEST(Messaging, CachedSendTakesNoSlowPath) {
  auto counter = rt::adopt(rt::msg<Counter*>(Counter::classObject(), "counter"_sel));
  rt::msg<long>(counter, "current"_sel);
  std::size_t before = rt::slowLookupCount();
  for (int i = 0; i < 100; ++i) rt::msg<long>(counter, "current"_sel);
  EXPECT_EQ(rt::slowLookupCount(), before);
}

TEST(Messaging, NilReceiverYieldsZeroOfEveryType) {
  id nothing = nil;
  EXPECT_EQ(rt::msg<long>(nothing, "current"_sel), 0);
  EXPECT_EQ(rt::msg<double>(nothing, "anything"_sel), 0.0);
  EXPECT_EQ(rt::msg<id>(nothing, "anything"_sel), nil);
  EXPECT_FALSE(rt::msg<BOOL>(nothing, "anything"_sel));
  rt::msg<void>(nothing, "add:"_sel, 1L);
}

TEST(Messaging, UnknownSelectorIsAFaultAndYieldsZero) {
  auto counter = rt::adopt(rt::msg<Counter*>(Counter::classObject(), "counter"_sel));
  ExpectFaults faults;
  EXPECT_EQ(rt::msg<long>(counter, "noSuchMethod"_sel), 0);
  EXPECT_EQ(rt::msg<id>(Counter::classObject(), "noSuchClassMethod"_sel), nil);
  ASSERT_EQ(faults.count(), 2u);
  EXPECT_EQ(faults.lines()[0], "-[Counter noSuchMethod]: unrecognized selector sent to instance");
  EXPECT_EQ(faults.lines()[1],
            "+[Counter noSuchClassMethod]: unrecognized selector sent to class");
}

TEST(Messaging, SignatureMismatchIsAFaultAndNeverCallsTheImplementation) {
  auto counter = rt::adopt(rt::msg<Counter*>(Counter::classObject(), "counter"_sel));
  ExpectFaults faults;
  // int where the method takes a long, and a double result where it returns a long.
  rt::msg<void>(counter, "add:"_sel, 5);
  EXPECT_EQ(rt::msg<double>(counter, "current"_sel), 0.0);
  EXPECT_EQ(counter->value, 0);
  ASSERT_EQ(faults.count(), 2u);
  EXPECT_EQ(faults.lines()[0], "-[Counter add:]: sent as v@:i but implemented as v@:q");
  EXPECT_EQ(faults.lines()[1], "-[Counter current]: sent as d@: but implemented as q@:");
}

TEST(Messaging, ObjectResultOfAnotherLayoutIsRefusedNotCast) {
  auto counter = rt::adopt(rt::msg<Counter*>(Counter::classObject(), "counter"_sel));
  ExpectFaults faults;
  // `self` answers an NSObject; asking for it as a ClassRecord-free layout that it lacks fails.
  id plain = rt::msg<id>(NSObject::classObject(), "new"_sel);
  EXPECT_EQ(rt::msg<Counter*>(plain, "self"_sel), nullptr);
  EXPECT_EQ(faults.count(), 1u);
  rt::releaseObject(plain);
}

TEST(Messaging, AClassObjectIsNeverTakenForAnInstanceOfItsClass) {
  EXPECT_EQ(rt::dynamicCast<Counter>(Counter::classObject()), nullptr);
  auto counter = rt::adopt(rt::msg<Counter*>(Counter::classObject(), "counter"_sel));
  EXPECT_EQ(rt::dynamicCast<Counter>(counter.get()), counter.get());
}
