// Key-value observing: the change dictionary per options, initial values, nesting, removal, and
// observations that end with either side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNull.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSString.h"
#include "tests/support/FaultWatch.h"

namespace {
namespace fixture {
// Schedule is the observed object and Listener the observer: a change of `mode` or `next` leads to
// a call of Listener::observe, which turns the change dictionary into a Heard record. The tests
// register through the free function `observe`, change the schedule, and then check the listener's
// records in order. That function passes the same context pointer for each registration, and
// removal by context has to match it.
inline constexpr rt::Selector<"mode", NSInteger()> mode;
inline constexpr rt::Selector<"setMode:", void(NSInteger)> setMode;
}  // namespace fixture
}  // namespace

using testing_support::ExpectFaults;

namespace {

struct Schedule : NSObject {
  DEFERRO_OBJECT(Schedule, NSObject);

  // A setter that announces its own change, as classes with hand-written setters do.
  void setMode(NSInteger mode) {
    // Must come before the store, because the old value can only be read while mode_ still holds
    // it. The matching call after the store lets the new value be read.
    sel::willChangeValueForKey(this, "mode"_ns);
    mode_ = mode;
    sel::didChangeValueForKey(this, "mode"_ns);
  }
  NSInteger mode() const { return mode_; }

  // Tests also write this member directly, to set a value without announcing a change.
  NSInteger mode_ = 0;
  // Has no accessors, so the key "next" is served by the field registered as "_next".
  rt::Ref<Schedule> next_;
};

// One notification as it was heard. The values are kept as text, so tests can compare them once
// the call and its change dictionary are over.
struct Heard {
  std::string keyPath;
  id object;
  std::string newValue;  // description, or "-" when absent
  std::string oldValue;
  void* context;
};

struct Listener : NSObject {
  DEFERRO_OBJECT(Listener, NSObject);

  void observe(NSString* keyPath, id object, NSDictionary* change, void* context) {
    // An absent entry becomes "-", which stays distinct from "<null>", the description of the
    // NSNull that stands for a nil value.
    auto describe = [&](NSString* key) {
      id value = change->objectForKey(key);
      return value ? toUTF8(sel::description(value)) : std::string("-");
    };
    // Checked on each call, the initial one included: the changes in these tests all replace a
    // value.
    EXPECT_EQ(sel::unsignedIntegerValue(change->objectForKey(NSKeyValueChangeKindKey)),
              NSKeyValueChangeSetting);
    heard.push_back({toUTF8(keyPath), object, describe(NSKeyValueChangeNewKey),
                     describe(NSKeyValueChangeOldKey), context});
  }

  std::vector<Heard> heard;
};

// Only the address matters, as a pointer that no other context shares; the number is never read.
int contextTag;
void* const context = &contextTag;

void observe(id object, id listener, NSString* keyPath, NSKeyValueObservingOptions options) {
  sel::addObserver_forKeyPath_options_context(object, listener, keyPath, options, context);
}

}  // namespace

DEFERRO_IMPLEMENT(Schedule, NSObject) {
  c.method<&Schedule::setMode>(fixture::setMode).method<&Schedule::mode>(fixture::mode);
  c.field<&Schedule::next_>("_next");
}

DEFERRO_IMPLEMENT(Listener, NSObject) {
  c.method<&Listener::observe>(sel::observeValueForKeyPath_ofObject_change_context);
}

TEST(KeyValueObserving, ChangeCarriesNewAndOldValuesAsTheOptionsAsk) {
  auto schedule = rt::make<Schedule>();
  auto both = rt::make<Listener>();
  auto newOnly = rt::make<Listener>();
  observe(schedule, both, "mode"_ns, NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld);
  observe(schedule, newOnly, "mode"_ns, NSKeyValueObservingOptionNew);

  sel::setValue_forKey(schedule, NSNumber::make(2), "mode"_ns);
  // The setter announces the change itself as well; the nested pair is heard once.
  ASSERT_EQ(both->heard.size(), 1u);
  EXPECT_EQ(both->heard[0].keyPath, "mode");
  EXPECT_EQ(both->heard[0].object, schedule.get());
  EXPECT_EQ(both->heard[0].newValue, "2");
  EXPECT_EQ(both->heard[0].oldValue, "0");
  EXPECT_EQ(both->heard[0].context, context);
  ASSERT_EQ(newOnly->heard.size(), 1u);
  // This listener didn't ask for old values, so its change dictionary has no such entry.
  EXPECT_EQ(newOnly->heard[0].oldValue, "-");

  // A direct call is heard too, because setMode announces its own change. The old value is now the
  // 2 set above.
  schedule->setMode(1);
  ASSERT_EQ(both->heard.size(), 2u);
  EXPECT_EQ(both->heard[1].oldValue, "2");
  EXPECT_EQ(both->heard[1].newValue, "1");
}

TEST(KeyValueObserving, InitialOptionTellsTheCurrentValueAtOnce) {
  auto schedule = rt::make<Schedule>();
  auto listener = rt::make<Listener>();
  // Nobody is registered yet and the write bypasses setMode, so the 7 can reach the listener only
  // through the initial call made during registration.
  schedule->mode_ = 7;
  observe(schedule, listener, "mode"_ns,
          NSKeyValueObservingOptionInitial | NSKeyValueObservingOptionNew);
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0].newValue, "7");
}

TEST(KeyValueObserving, KeyPathHearsChangesOfItsFirstKeyWithNullForNil) {
  auto schedule = rt::make<Schedule>();
  auto listener = rt::make<Listener>();
  // Registered while next_ is still empty, so the path's old value is nil and is delivered as
  // NSNull.
  observe(schedule, listener, "next.mode"_ns,
          NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld);
  auto next = rt::make<Schedule>();
  next->mode_ = 3;
  // There is no setter to announce this change, so setting by key must do it. The value at the end
  // of the path goes from nil to 3.
  sel::setValue_forKey(schedule, next, "next"_ns);
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0].keyPath, "next.mode");
  EXPECT_EQ(listener->heard[0].oldValue, "<null>");
  EXPECT_EQ(listener->heard[0].newValue, "3");
}

TEST(KeyValueObserving, NoCallAfterRemoval) {
  auto schedule = rt::make<Schedule>();
  auto listener = rt::make<Listener>();
  observe(schedule, listener, "mode"_ns, NSKeyValueObservingOptionNew);
  // The repeat is deliberate: equal registrations are not merged, so one change is heard twice and
  // two removals are needed.
  observe(schedule, listener, "mode"_ns, NSKeyValueObservingOptionNew);
  {
    ExpectFaults faults;
    int otherTag;
    // The address of otherTag matches no registration, so nothing is removed and a fault is
    // reported. The next change is therefore still heard twice.
    sel::removeObserver_forKeyPath_context(schedule, listener, "mode"_ns, &otherTag);
    EXPECT_EQ(faults.count(), 1u) << "nothing is registered with that context";
  }
  schedule->setMode(1);
  EXPECT_EQ(listener->heard.size(), 2u);

  // Each of these two calls takes away one registration, the first by its context and the second
  // whatever its context. The count then stays at 2 after setMode(2).
  sel::removeObserver_forKeyPath_context(schedule, listener, "mode"_ns, context);
  sel::removeObserver_forKeyPath(schedule, listener, "mode"_ns);
  schedule->setMode(2);
  EXPECT_EQ(listener->heard.size(), 2u);

  ExpectFaults faults;
  // Both registrations are gone by now, so a third removal is a fault.
  sel::removeObserver_forKeyPath(schedule, listener, "mode"_ns);
  EXPECT_EQ(faults.count(), 1u);
}

TEST(KeyValueObserving, ObservationEndsWhenEitherSideIsDeallocated) {
  auto listener = rt::make<Listener>();
  {
    // Dies at the end of this block with its observation still registered; nothing removes it by
    // hand.
    auto schedule = rt::make<Schedule>();
    observe(schedule, listener, "mode"_ns, NSKeyValueObservingOptionNew);
  }
  // A new object may reuse the address of the one that went; it is not observed.
  for (int i = 0; i < 4; ++i) rt::make<Schedule>()->setMode(5);
  EXPECT_TRUE(listener->heard.empty());

  // Now the other way round: the schedule lives on and the observer goes first.
  auto schedule = rt::make<Schedule>();
  {
    auto shortLived = rt::make<Listener>();
    observe(schedule, shortLived, "mode"_ns, NSKeyValueObservingOptionNew);
  }
  schedule->setMode(3);  // would reach a freed observer if the observation had stayed
  observe(schedule, listener, "mode"_ns, NSKeyValueObservingOptionNew);
  schedule->setMode(4);
  // Only the change to 4 counts, since the change to 3 came before this listener was registered.
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0].newValue, "4");
}
