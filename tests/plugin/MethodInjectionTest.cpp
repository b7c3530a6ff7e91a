// Copying a donor's methods into a host class and exchanging hooks with the host's methods.
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/NSLog.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/NSObject+VTDFObject.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/RuntimeTesting.h"

using testing_support::classConstant;
using testing_support::constant;
using testing_support::instanceOf;
using testing_support::makeClass;

using testing_support::logged;

namespace {

namespace fixture {
// These constants are shared by all the tests below. A selector names one method, while a hook
// pairs a host selector with the donor selector it can be exchanged with.
inline constexpr rt::Selector<"inherited", NSInteger()> inherited;
inline constexpr rt::Selector<"own", NSInteger()> own;
inline constexpr rt::Selector<"extra", NSInteger()> extra;
inline constexpr rt::Selector<"deferroMake", NSInteger()> deferroMake;
inline constexpr rt::Hook<"work", "deferroWork", NSInteger()> workHook;
inline constexpr rt::Hook<"handleFailure", "deferroHandleFailure", NSInteger()> handleFailureHook;
inline constexpr rt::Hook<"instanceOnly", "deferroInstanceOnly", NSInteger()> instanceOnlyHook;
// Hooks of which one side is missing.
inline constexpr rt::Hook<"present", "deferroAbsent", NSInteger()> presentHook;
// The tests give this hook an implementation on its donor side only, the reverse of the hook above
// it.
inline constexpr rt::Hook<"absent", "deferroOrphan", NSInteger()> absentHook;
}  // namespace fixture

// A hook that reaches the host's code through its original and changes the answer.
NSInteger hookedWork(id self, SEL) {
  // After the exchange the host's code sits under the donor selector, and the original leads
  // there. A host method answering 1 therefore gives 100 + 1 = 101, which shows that both pieces
  // of code ran.
  return 100 + fixture::workHook.original(self);
}

// Either half of a hook can be passed here too, since both are typed selectors.
template <rt::SelectorLiteral Name, class Signature>
void add(Class cls, rt::Selector<Name, Signature> selector, const rt::Imp* imp) {
  // The class passed in decides the side: a class receives an instance method, its metaclass a
  // class method.
  rt::addMethod(cls, selector.sel(), imp);
}

void addAsCategory(Class donor, Class host) {
  sel::vtdfAddAsCategoryToClass(donor, host);
}

}  // namespace

TEST(MethodInjection, DonorMethodsReachBothSidesOfTheHostWithoutReplacingItsOwn) {
  Class base = makeClass("InjBase");
  Class host = makeClass("InjHost", base);
  Class donor = makeClass("VTDFInjHost");
  // The numbers tell where an answer comes from: base and host give single digits, the donor gives
  // tens.
  add(base, fixture::inherited, rt::implementation<&constant<1>>());
  add(host, fixture::own, rt::implementation<&constant<2>>());
  add(donor, fixture::inherited, rt::implementation<&constant<10>>());
  add(donor, fixture::own, rt::implementation<&constant<20>>());
  add(donor, fixture::extra, rt::implementation<&constant<30>>());
  // Class methods live on the metaclass, so this one is added there and later called on the host
  // class itself.
  add(rt::metaclassOf(donor), fixture::deferroMake, rt::implementation<&classConstant<40>>());

  addAsCategory(donor, host);
  auto object = instanceOf(host);
  EXPECT_EQ(fixture::own(object), 2);         // the host's own method stays
  EXPECT_EQ(fixture::inherited(object), 10);  // an inherited one gets the donor's as override
  EXPECT_EQ(fixture::extra(object), 30);
  EXPECT_EQ(fixture::deferroMake(host), 40);  // class methods go to the class side
  // The override landed on the host alone. Had the donor's method replaced the inherited one where
  // it was found, the base would now answer 10.
  EXPECT_EQ(fixture::inherited(instanceOf(base)), 1);
  addAsCategory(donor, nil);  // nothing to add to: nothing happens
}

TEST(MethodInjection, AHookReachesTheHostCodeAndAddingAgainKeepsTheExchange) {
  Class host = makeClass("InjSwapHost");
  Class donor = makeClass("VTDFInjSwapHost");
  add(host, fixture::workHook.host, rt::implementation<&constant<1>>());
  add(donor, fixture::workHook.donor, rt::hookImplementation<&hookedWork>());
  addAsCategory(donor, host);
  // NO exchanges instance methods; the class method test below passes YES.
  VTDFSwizzleHook(host, fixture::workHook, NO);
  auto object = instanceOf(host);
  EXPECT_EQ(fixture::workHook.host(object), 101);
  // The host now has both selectors, so the second adding must leave them alone. If it put the
  // donor's code back under the donor selector, the host's own code would be lost and the hook
  // would have no original to reach.
  addAsCategory(donor, host);
  EXPECT_EQ(fixture::workHook.host(object), 101);
  // The donor selector still runs the host's code, which answers 1 without the added 100.
  EXPECT_EQ(fixture::workHook.donor(object), 1);
}

TEST(MethodInjection, ExchangeOnAnHeirChangesTheBaseMethodForEveryHeir) {
  Class base = makeClass("InjEditorBase");
  Class heir = makeClass("InjEditorHeir", base);
  Class sibling = makeClass("InjEditorSibling", base);
  add(base, fixture::workHook.host, rt::implementation<&constant<1>>());
  add(base, fixture::workHook.donor, rt::hookImplementation<&hookedWork>());
  // The heir defines neither method, so the exchange works on the ones found in the base. The
  // sibling, which was never passed in, then answers 101 as well.
  VTDFSwizzleHook(heir, fixture::workHook, NO);
  EXPECT_EQ(fixture::workHook.host(instanceOf(sibling)), 101);
  EXPECT_EQ(fixture::workHook.host(instanceOf(base)), 101);
}

TEST(MethodInjection, ClassMethodExchangeLooksOnlyAtClassMethods) {
  // The log is shared by the whole process, so it is emptied first to make the exact warning
  // counts below hold.
  SystemLog::shared().clear();
  Class host = makeClass("InjQueue");
  Class hostSide = rt::metaclassOf(host);
  add(hostSide, fixture::handleFailureHook.host, rt::implementation<&classConstant<1>>());
  add(hostSide, fixture::handleFailureHook.donor, rt::implementation<&classConstant<2>>());
  // The two halves of this hook are put on different sides: the host method is an instance method,
  // the donor method a class method.
  add(host, fixture::instanceOnlyHook.host, rt::implementation<&constant<3>>());
  add(hostSide, fixture::instanceOnlyHook.donor, rt::implementation<&classConstant<4>>());

  VTDFSwizzleHook(host, fixture::handleFailureHook, YES);
  EXPECT_EQ(fixture::handleFailureHook.host(host), 2);
  // A class method that exists only as an instance method counts as missing.
  VTDFSwizzleHook(host, fixture::instanceOnlyHook, YES);
  // The instance method still answers 3, so the failed exchange did not fall back to the instance
  // side.
  EXPECT_EQ(fixture::instanceOnlyHook.host(instanceOf(host)), 3);
  EXPECT_EQ(logged("WARNING: Could not swizzle method instanceOnly"), 1u);
}

TEST(MethodInjection, AMissingSelectorOnEitherSideWarnsWithTheHostSelector) {
  SystemLog::shared().clear();
  Class host = makeClass("InjMissing");
  add(host, fixture::presentHook.host, rt::implementation<&constant<1>>());
  add(host, fixture::absentHook.donor, rt::implementation<&constant<2>>());
  // The first call lacks the donor method, the second the host method. Both warnings name the host
  // selector, even when that is the missing one.
  VTDFSwizzleHook(host, fixture::presentHook, NO);
  VTDFSwizzleHook(host, fixture::absentHook, NO);
  EXPECT_EQ(logged("WARNING: Could not swizzle method present"), 1u);
  EXPECT_EQ(logged("WARNING: Could not swizzle method absent"), 1u);
  // The half that exists keeps its own code after a failed exchange: 1 under the host selector, 2
  // under the donor selector.
  EXPECT_EQ(fixture::presentHook.host(instanceOf(host)), 1);
  EXPECT_EQ(fixture::absentHook.donor(instanceOf(host)), 2);
}
