// Copying a donor's methods into a host class and exchanging hooks with the host's methods.
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/NSLog.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/NSObject+VTDFObject.h"
#include "tests/support/FaultWatch.h"

namespace {

template <NSInteger N>
NSInteger constant(id, SEL) {
  return N;
}

template <NSInteger N>
NSInteger classConstant(Class, SEL) {
  return N;
}

// A hook that reaches the host's code through its own selector and changes the answer.
NSInteger hookedWork(id self, SEL) { return 100 + rt::msg<NSInteger>(self, "deferroWork"_sel); }

Class makeClass(const std::string& name, Class base = NSObject::classObject()) {
  return rt::ClassBuilder<NSObject>(name, base).cls();
}

void add(Class cls, const char* sel, const rt::Imp* imp) {
  rt::addMethod(cls, rt::selRegisterName(sel), imp);
}

void addAsCategory(Class donor, Class host) {
  sel::vtdfAddAsCategoryToClass(donor, host);
}

void swizzle(Class host, const char* hostSel, const char* donorSel, BOOL classMethod) {
  sel::vtdfSwizzleMethod_withMethod_isClassMethod(host, rt::selRegisterName(hostSel),
                                                  rt::selRegisterName(donorSel), classMethod);
}

NSInteger send(id receiver, const char* sel) {
  return rt::msg<NSInteger>(receiver, rt::selRegisterName(sel));
}

rt::Ref<NSObject> instanceOf(Class cls) { return rt::adopt(rt::createInstance(cls)); }

std::size_t logged(const std::string& line) {
  std::size_t n = 0;
  for (const auto& l : SystemLog::shared().lines()) n += l == line;
  return n;
}

}  // namespace

TEST(MethodInjection, DonorMethodsReachBothSidesOfTheHostWithoutReplacingItsOwn) {
  Class base = makeClass("InjBase");
  Class host = makeClass("InjHost", base);
  Class donor = makeClass("VTDFInjHost");
  add(base, "inherited", rt::implementation<&constant<1>>());
  add(host, "own", rt::implementation<&constant<2>>());
  add(donor, "inherited", rt::implementation<&constant<10>>());
  add(donor, "own", rt::implementation<&constant<20>>());
  add(donor, "extra", rt::implementation<&constant<30>>());
  add(rt::metaclassOf(donor), "deferroMake", rt::implementation<&classConstant<40>>());

  addAsCategory(donor, host);
  auto object = instanceOf(host);
  EXPECT_EQ(send(object, "own"), 2);        // the host's own method stays
  EXPECT_EQ(send(object, "inherited"), 10);  // an inherited one gets the donor's as override
  EXPECT_EQ(send(object, "extra"), 30);
  EXPECT_EQ(send(host, "deferroMake"), 40);  // class methods go to the class side
  EXPECT_EQ(send(instanceOf(base), "inherited"), 1);
  addAsCategory(donor, nil);  // nothing to add to: nothing happens
}

TEST(MethodInjection, AHookReachesTheHostCodeAndAddingAgainKeepsTheExchange) {
  Class host = makeClass("InjSwapHost");
  Class donor = makeClass("VTDFInjSwapHost");
  add(host, "work", rt::implementation<&constant<1>>());
  add(donor, "deferroWork", rt::implementation<&hookedWork>());
  addAsCategory(donor, host);
  swizzle(host, "work", "deferroWork", NO);
  auto object = instanceOf(host);
  EXPECT_EQ(send(object, "work"), 101);
  addAsCategory(donor, host);
  EXPECT_EQ(send(object, "work"), 101);
  EXPECT_EQ(send(object, "deferroWork"), 1);
}

TEST(MethodInjection, ExchangeOnAnHeirChangesTheBaseMethodForEveryHeir) {
  Class base = makeClass("InjEditorBase");
  Class heir = makeClass("InjEditorHeir", base);
  Class sibling = makeClass("InjEditorSibling", base);
  add(base, "work", rt::implementation<&constant<1>>());
  add(base, "deferroWork", rt::implementation<&hookedWork>());
  swizzle(heir, "work", "deferroWork", NO);
  EXPECT_EQ(send(instanceOf(sibling), "work"), 101);
  EXPECT_EQ(send(instanceOf(base), "work"), 101);
}

TEST(MethodInjection, ClassMethodExchangeLooksOnlyAtClassMethods) {
  SystemLog::shared().clear();
  Class host = makeClass("InjQueue");
  add(rt::metaclassOf(host), "handleFailure", rt::implementation<&classConstant<1>>());
  add(rt::metaclassOf(host), "deferroHandleFailure", rt::implementation<&classConstant<2>>());
  add(host, "instanceOnly", rt::implementation<&constant<3>>());
  add(rt::metaclassOf(host), "deferroInstanceOnly", rt::implementation<&classConstant<4>>());

  swizzle(host, "handleFailure", "deferroHandleFailure", YES);
  EXPECT_EQ(send(host, "handleFailure"), 2);
  // A class method that exists only as an instance method counts as missing.
  swizzle(host, "instanceOnly", "deferroInstanceOnly", YES);
  EXPECT_EQ(send(instanceOf(host), "instanceOnly"), 3);
  EXPECT_EQ(logged("WARNING: Could not swizzle method instanceOnly"), 1u);
}

TEST(MethodInjection, AMissingSelectorOnEitherSideWarnsWithTheHostSelector) {
  SystemLog::shared().clear();
  Class host = makeClass("InjMissing");
  add(host, "present", rt::implementation<&constant<1>>());
  add(host, "deferroOrphan", rt::implementation<&constant<2>>());
  swizzle(host, "present", "deferroAbsent", NO);
  swizzle(host, "absent", "deferroOrphan", NO);
  EXPECT_EQ(logged("WARNING: Could not swizzle method present"), 1u);
  EXPECT_EQ(logged("WARNING: Could not swizzle method absent"), 1u);
  EXPECT_EQ(send(instanceOf(host), "present"), 1);
  EXPECT_EQ(send(instanceOf(host), "deferroOrphan"), 2);
}
