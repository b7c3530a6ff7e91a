// Hooks: the donor's code reaches the host's implementation through `original`, and a hook whose
// exchange never happened reports it instead of calling itself forever.
#include <gtest/gtest.h>

#include "platform/runtime/Objc.h"
#include "tests/support/FaultWatch.h"
#include "tests/support/RuntimeTesting.h"

using testing_support::ExpectFaults;

namespace {

inline constexpr rt::Hook<"work:", "deferroWork:", NSInteger(NSInteger)> workHook;
inline constexpr rt::Hook<"make", "deferroMake", NSInteger()> makeHook;

NSInteger hostWork(id, SEL, NSInteger n) {
  return n;
}
NSInteger hookedWork(id self, SEL, NSInteger n) {
  return 100 + workHook.original(self, n);
}
NSInteger hostMake(Class, SEL) {
  return 7;
}
NSInteger hookedMake(Class self, SEL) {
  return 10 * makeHook.original(self);
}

// A host class with its own work and make, and the hooks' code added beside them under the donor
// selectors, as adding a donor class does.
Class hostWithHooks(const char* name) {
  rt::ClassBuilder<NSObject> host(name, NSObject::classObject());
  host.method<&hostWork>(workHook.host)
      .hook<&hookedWork>(workHook)
      .classMethod<&hostMake>(makeHook.host)
      .classHook<&hookedMake>(makeHook);
  return host.cls();
}

void exchange(Class cls, SEL host, SEL donor) {
  rt::exchangeImplementations(rt::instanceMethod(cls, host), rt::instanceMethod(cls, donor));
}

}  // namespace

TEST(Hook, AfterTheExchangeTheHostSelectorRunsTheHookAndTheOriginalRunsTheHost) {
  Class host = hostWithHooks("HookedHost");
  exchange(host, workHook.host.sel(), workHook.donor.sel());
  exchange(rt::metaclassOf(host), makeHook.host.sel(), makeHook.donor.sel());
  auto object = testing_support::instanceOf(host);
  for (int round = 0; round < 2; ++round) {  // the second round goes through the cache
    EXPECT_EQ(workHook.host(object, 5), 105);
    EXPECT_EQ(workHook.donor(object, 5), 5);
    EXPECT_EQ(makeHook.host(host), 70);
  }
}

// Hooks sit on hot paths (every delivery attempt, every redraw of a list row): a warm original is
// answered from the cache like any other send.
TEST(Hook, AWarmOriginalTakesNoSlowPath) {
  Class host = hostWithHooks("WarmHookedHost");
  exchange(host, workHook.host.sel(), workHook.donor.sel());
  auto object = testing_support::instanceOf(host);
  workHook.host(object, 1);
  std::size_t before = rt::slowLookupCount();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(workHook.host(object, 1), 101);
  EXPECT_EQ(rt::slowLookupCount(), before);
}

// Without the exchange the donor selector still runs the hook: `original` must not call it.
TEST(Hook, OriginalBeforeTheExchangeIsAFaultAndZeroNotRecursion) {
  Class host = hostWithHooks("UnhookedHost");
  auto object = testing_support::instanceOf(host);
  ExpectFaults faults;
  EXPECT_EQ(workHook.donor(object, 5), 100);
  EXPECT_EQ(workHook.original(object, 5), 0);
  EXPECT_EQ(makeHook.donor(host), 0);
  ASSERT_EQ(faults.count(), 3u);
  EXPECT_EQ(faults.lines()[0],
            "-[UnhookedHost deferroWork:]: the hook's original was called, but the exchange that "
            "makes this selector run the host's implementation has not happened");
  EXPECT_EQ(faults.lines()[2],
            "+[UnhookedHost deferroMake]: the hook's original was called, but the exchange that "
            "makes this selector run the host's implementation has not happened");
  // The host's own work is untouched.
  EXPECT_EQ(workHook.host(object, 5), 5);
}

TEST(Hook, OriginalOfNilIsZeroWithoutAFault) {
  EXPECT_EQ(workHook.original(nil, 5), 0);
}
