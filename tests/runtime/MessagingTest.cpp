// Sends: typed, cached, nil-safe, and loud about what does not fit.
#include <gtest/gtest.h>

#include "platform/runtime/Objc.h"
#include "tests/support/FaultWatch.h"

namespace {
namespace fixture {
// The selector constants carry a name and a signature, and DEFERRO_IMPLEMENT binds them to
// Counter's member functions, a free function and a class method. Every test but the one for nil
// gets its Counter by sending `counter` to the class and adopting the result. The tests then check
// the answers, the number of slow lookups, or the faults that ExpectFaults collects.
inline constexpr rt::Selector<"add:", void(NSInteger)> add;
inline constexpr rt::Selector<"counter", id()> counter;
inline constexpr rt::Selector<"current", NSInteger()> current;
inline constexpr rt::Selector<"twice:", NSInteger(NSInteger)> twice;
}  // namespace fixture
}  // namespace

using testing_support::ExpectFaults;

namespace {

struct Counter : NSObject {
  DEFERRO_OBJECT(Counter, NSObject);
  long value = 0;
  void add(long n) { value += n; }
  long current() const { return value; }
};

NSInteger twice(id self, SEL, NSInteger n) {
  return 2 * n;
}
id makeCounter(Class self, SEL) {
  return sel::init(sel::alloc(self));
}

}  // namespace

DEFERRO_IMPLEMENT(Counter, NSObject) {
  c.method<&Counter::add>(fixture::add)
      .method<&Counter::current>(fixture::current)
      .method<&twice>(fixture::twice);
  c.classMethod<&makeCounter>(fixture::counter);
  c.field<&Counter::value>("_value");
}

TEST(Messaging, TypedSendReachesTheImplementationEveryTime) {
  auto counter = rt::adopt(rt::cast<Counter>(fixture::counter(Counter::classObject())));
  ASSERT_TRUE(counter);
  // The first send fills the cache, the second is answered from it.
  for (int round = 0; round < 2; ++round) fixture::add(counter, 20);
  // 20 + 20 = 40 shows that both the uncached and the cached send ran the method.
  EXPECT_EQ(fixture::current(counter), 40);
  EXPECT_EQ(fixture::twice(counter, 21), 42);
}

TEST(Messaging, CachedSendTakesNoSlowPath) {
  auto counter = rt::adopt(rt::cast<Counter>(fixture::counter(Counter::classObject())));
  // This first send may take the slow path, so the counter is read only after it.
  fixture::current(counter);
  std::size_t before = rt::slowLookupCount();
  for (int i = 0; i < 100; ++i) fixture::current(counter);
  EXPECT_EQ(rt::slowLookupCount(), before);
}

TEST(Messaging, NilReceiverYieldsZeroOfEveryType) {
  id nothing = nil;
  EXPECT_EQ(fixture::current(nothing), 0);
  EXPECT_EQ(rt::msg<double>(nothing, "anything"_sel), 0.0);
  EXPECT_EQ(rt::msg<id>(nothing, "anything"_sel), nil);
  EXPECT_FALSE(rt::msg<BOOL>(nothing, "anything"_sel));
  // A void send has no result to compare; it only has to return.
  fixture::add(nothing, 1);
}

TEST(Messaging, UnknownSelectorIsAFaultAndYieldsZero) {
  auto counter = rt::adopt(rt::cast<Counter>(fixture::counter(Counter::classObject())));
  ExpectFaults faults;
  EXPECT_EQ(rt::msg<long>(counter, "noSuchMethod"_sel), 0);
  EXPECT_EQ(rt::msg<id>(Counter::classObject(), "noSuchClassMethod"_sel), nil);
  ASSERT_EQ(faults.count(), 2u);
  EXPECT_EQ(faults.lines()[0], "-[Counter noSuchMethod]: unrecognized selector sent to instance");
  EXPECT_EQ(faults.lines()[1], "+[Counter noSuchClassMethod]: unrecognized selector sent to class");
}

TEST(Messaging, SignatureMismatchIsAFaultAndNeverCallsTheImplementation) {
  auto counter = rt::adopt(rt::cast<Counter>(fixture::counter(Counter::classObject())));
  ExpectFaults faults;
  // Untyped sends, as a selector made at run time would be: an int where the method takes a long,
  // and a double result where it returns a long.
  rt::msg<void>(counter, fixture::add.sel(), 5);
  EXPECT_EQ(rt::msg<double>(counter, fixture::current.sel()), 0.0);
  // A value of 0 rather than 5 proves that the mismatched add never ran.
  EXPECT_EQ(counter->value, 0);
  ASSERT_EQ(faults.count(), 2u);
  // In the encodings the result comes first, then the receiver (@), the selector (:) and the
  // arguments. Here i is the int that was sent and q the 64-bit integer that the method takes.
  EXPECT_EQ(faults.lines()[0], "-[Counter add:]: sent as v@:i but implemented as v@:q");
  EXPECT_EQ(faults.lines()[1], "-[Counter current]: sent as d@: but implemented as q@:");
}

TEST(Messaging, ObjectResultOfAnotherLayoutIsRefusedNotCast) {
  auto counter = rt::adopt(rt::cast<Counter>(fixture::counter(Counter::classObject())));
  ExpectFaults faults;
  // `self` answers an NSObject; asking for it as a ClassRecord-free layout that it lacks fails.
  id plain = sel::new_(NSObject::classObject());
  // self hands back the plain NSObject, which has no `value` field. The cast yields null and
  // reports one fault instead of giving out a pointer to a Counter that isn't there.
  EXPECT_EQ(rt::cast<Counter>(sel::self(plain)), nullptr);
  EXPECT_EQ(faults.count(), 1u);
  // `plain` is a bare id that owns the reference from new_, so no handle releases it.
  rt::releaseObject(plain);
}

TEST(Messaging, AClassObjectIsNeverTakenForAnInstanceOfItsClass) {
  // The class object describes Counter but holds no Counter fields, so it gives null, while a real
  // instance comes back as the same pointer.
  EXPECT_EQ(rt::dynamicCast<Counter>(Counter::classObject()), nullptr);
  auto counter = rt::adopt(rt::cast<Counter>(fixture::counter(Counter::classObject())));
  EXPECT_EQ(rt::dynamicCast<Counter>(counter.get()), counter.get());
}
