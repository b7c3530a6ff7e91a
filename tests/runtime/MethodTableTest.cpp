// Method tables: adding, overriding, exchanging and re-basing, each lookup run twice so that one
// run goes through the cache.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Objc.h"
#include "tests/support/FaultWatch.h"
#include "tests/support/RuntimeTesting.h"

namespace {
namespace fixture {
// The tests build small class hierarchies at run time and fill them with constant<N> methods, so
// the number a send answers tells which implementation ran. Sends made before a change fill the
// cache, and a wrong number after the change would reveal a stale entry. Where a change must be
// refused, ExpectFaults counts the reports. Sized, which has a field of its own, serves the layout
// checks.
inline constexpr rt::Selector<"size", NSInteger()> size;
}  // namespace fixture
}  // namespace

using testing_support::classConstant;
using testing_support::constant;
using testing_support::ExpectFaults;
using testing_support::instanceOf;

namespace {

// Every test makes classes of its own, so no test sees another's changes.
Class defineClass(const std::string& name, Class base) {
  return testing_support::makeClass(name, base);
}

SEL selNamed(const char* name) {
  return rt::selRegisterName(name);
}

// Returns the second answer, so the caller's expectation is held against the cached send. A
// disagreement between the two is recorded here without ending the test.
NSInteger sendTwice(id receiver, SEL s) {
  NSInteger first = rt::msg<NSInteger>(receiver, s);
  NSInteger second = rt::msg<NSInteger>(receiver, s);
  EXPECT_EQ(first, second) << "the cached send disagrees with the first";
  return second;
}

}  // namespace

TEST(MethodTable, AddNeverReplacesAnOwnMethodButOverridesAnInheritedOne) {
  Class base = defineClass("AddBase", NSObject::classObject());
  Class derived = defineClass("AddDerived", base);
  rt::addMethod(base, selNamed("value"), rt::implementation<&constant<1>>());
  rt::addMethod(base, selNamed("own"), rt::implementation<&constant<2>>());
  rt::addMethod(derived, selNamed("own"), rt::implementation<&constant<3>>());
  auto object = instanceOf(derived);
  // The derived class has no "value" yet, so the lookup climbs to the base and answers 1. It also
  // caches that answer, which the add below must make invalid.
  EXPECT_EQ(sendTwice(object, selNamed("value")), 1);

  // The derived class only inherits "value": adding gives it an override.
  EXPECT_TRUE(rt::addMethod(derived, selNamed("value"), rt::implementation<&constant<10>>()));
  EXPECT_EQ(sendTwice(object, selNamed("value")), 10);
  // The override sits in the derived class's table only, so instances of the base still answer 1.
  EXPECT_EQ(sendTwice(instanceOf(base), selNamed("value")), 1);

  // It defines "own" itself: the add is dropped without a word.
  EXPECT_FALSE(rt::addMethod(derived, selNamed("own"), rt::implementation<&constant<30>>()));
  // 3 and not 30: when addMethod returns false, the method that was there stands.
  EXPECT_EQ(sendTwice(object, selNamed("own")), 3);
}

TEST(MethodTable, ClassMethodsLiveOnTheClassSideOnly) {
  Class cls = defineClass("SidesClass", NSObject::classObject());
  // Class methods are ordinary entries in the metaclass's table. classMethod searches that side,
  // and instanceMethod searches the class itself.
  rt::addMethod(rt::metaclassOf(cls), selNamed("make"), rt::implementation<&classConstant<7>>());
  rt::addMethod(cls, selNamed("onlyOnInstances"), rt::implementation<&constant<8>>());
  EXPECT_EQ(sendTwice(cls, selNamed("make")), 7);
  EXPECT_NE(rt::classMethod(cls, selNamed("make")), nullptr);
  EXPECT_EQ(rt::instanceMethod(cls, selNamed("make")), nullptr);
  // An instance method is no class method, even of a class that derives from the root.
  EXPECT_EQ(rt::classMethod(cls, selNamed("onlyOnInstances")), nullptr);
  // In the usual Objective-C runtime the root metaclass derives from the root class, so this
  // lookup would find the root's instance method. Here the two sides stay apart and the answer is
  // null.
  EXPECT_EQ(rt::classMethod(cls, selNamed("retainCount")), nullptr);
}

TEST(MethodTable, ExchangeOnAnHeirOfTheDefiningClassChangesItForEveryHeir) {
  Class base = defineClass("SwapBase", NSObject::classObject());
  Class left = defineClass("SwapLeft", base);
  Class right = defineClass("SwapRight", base);
  rt::addMethod(base, selNamed("host"), rt::implementation<&constant<1>>());
  rt::addMethod(base, selNamed("donor"), rt::implementation<&constant<2>>());
  auto leftObject = instanceOf(left);
  auto rightObject = instanceOf(right);
  EXPECT_EQ(sendTwice(rightObject, selNamed("host")), 1);  // fills the cache before the exchange

  // Looked up through the heir, both methods are the base's own.
  rt::Method* host = rt::instanceMethod(left, selNamed("host"));
  rt::Method* donor = rt::instanceMethod(left, selNamed("donor"));
  // The same pointer means that the exchange edits the base's own entry and not a copy made for
  // `left`. That is why `right` and the base change too.
  ASSERT_EQ(host, rt::ownMethod(base, selNamed("host")));
  ASSERT_TRUE(rt::exchangeImplementations(host, donor));

  auto baseObject = instanceOf(base);
  for (id object : {leftObject.get(), rightObject.get(), baseObject.get()}) {
    EXPECT_EQ(sendTwice(object, selNamed("host")), 2);
    EXPECT_EQ(sendTwice(object, selNamed("donor")), 1);
  }
}

TEST(MethodTable, AddingAgainAfterAnExchangeKeepsTheExchange) {
  Class host = defineClass("ReAddHost", NSObject::classObject());
  rt::addMethod(host, selNamed("work"), rt::implementation<&constant<1>>());
  ASSERT_TRUE(rt::addMethod(host, selNamed("hookedWork"), rt::implementation<&constant<2>>()));
  rt::exchangeImplementations(rt::instanceMethod(host, selNamed("work")),
                              rt::instanceMethod(host, selNamed("hookedWork")));
  // The class still owns "hookedWork", which now runs constant<1>. Were the add to put constant<2>
  // back, both selectors would answer 2 and the first implementation would be out of reach.
  EXPECT_FALSE(rt::addMethod(host, selNamed("hookedWork"), rt::implementation<&constant<2>>()));
  auto object = instanceOf(host);
  EXPECT_EQ(sendTwice(object, selNamed("work")), 2);
  EXPECT_EQ(sendTwice(object, selNamed("hookedWork")), 1);
}

TEST(MethodTable, ReBasingChangesWhatBothSidesInherit) {
  Class oldBase = defineClass("RebaseOld", NSObject::classObject());
  Class newBase = defineClass("RebaseNew", NSObject::classObject());
  Class cls = defineClass("RebaseClass", oldBase);
  rt::addMethod(oldBase, selNamed("origin"), rt::implementation<&constant<1>>());
  rt::addMethod(newBase, selNamed("origin"), rt::implementation<&constant<2>>());
  // This one goes on the metaclass, to show that re-basing moves the class side along with the
  // instance side.
  rt::addMethod(rt::metaclassOf(newBase), selNamed("registerBundle"),
                rt::implementation<&classConstant<3>>());
  auto object = instanceOf(cls);
  EXPECT_EQ(sendTwice(object, selNamed("origin")), 1);

  ASSERT_TRUE(rt::setSuperclass(cls, newBase));
  EXPECT_EQ(rt::superclassOf(cls), newBase);
  // The object was made and its send cached under the old base, yet it answers 2 at once: lookups
  // follow the current chain.
  EXPECT_EQ(sendTwice(object, selNamed("origin")), 2);
  // setSuperclass was called on `cls` alone, so it must also have re-based the metaclass for this
  // class method to be found.
  EXPECT_EQ(sendTwice(cls, selNamed("registerBundle")), 3);
  EXPECT_TRUE(rt::isKindOf(cls, newBase));
  EXPECT_FALSE(rt::isKindOf(cls, oldBase));
}

namespace {

struct Sized : NSObject {
  DEFERRO_OBJECT(Sized, NSObject);
  NSInteger size = 5;
  NSInteger getSize() const { return size; }
};

}  // namespace

DEFERRO_IMPLEMENT(Sized, NSObject) {
  c.method<&Sized::getSize>(fixture::size);
}

TEST(MethodTable, ChangesThatWouldRunCodeOnTheWrongLayoutAreRefused) {
  Class plain = defineClass("LayoutPlain", NSObject::classObject());
  // The heir is built with Sized as its layout type, so its instances have the `size` field and
  // getSize can run on them.
  Class sizedHeir = rt::ClassBuilder<Sized>("LayoutSizedHeir", Sized::classObject()).cls();
  ExpectFaults faults;
  // Sized's code reads a field that plain objects do not have.
  EXPECT_FALSE(rt::addMethod(plain, selNamed("size"), rt::implementation<&Sized::getSize>()));
  rt::addMethod(plain, selNamed("plainSize"), rt::implementation<&constant<1>>());
  // An exchange works both ways. constant<1> would be fine on the heir, but getSize would land on
  // plain objects, so the whole exchange is refused.
  EXPECT_FALSE(rt::exchangeImplementations(rt::instanceMethod(sizedHeir, selNamed("size")),
                                           rt::instanceMethod(plain, selNamed("plainSize"))));
  // With Sized as its base, the plain class would inherit getSize without having the field.
  EXPECT_FALSE(rt::setSuperclass(plain, Sized::classObject()));
  // One fault for each of the three refusals, unlike the silent false for a method that the class
  // already owns.
  EXPECT_EQ(faults.count(), 3u);
  // The other way round is sound: plain code runs on any object.
  EXPECT_TRUE(rt::addMethod(sizedHeir, selNamed("plainSize"), rt::implementation<&constant<1>>()));
}

TEST(MethodTable, DefiningATakenNameIsRefused) {
  defineClass("TakenName", NSObject::classObject());
  ExpectFaults faults;
  // The second definition yields null, not the existing class, so class names have to be unique
  // within the process.
  EXPECT_EQ(defineClass("TakenName", NSObject::classObject()), nullptr);
  EXPECT_EQ(faults.count(), 1u);
}

TEST(MethodTable, OwnMethodListCarriesNamesImplementationsAndSignatures) {
  Class cls = defineClass("ListedClass", NSObject::classObject());
  rt::addMethod(cls, selNamed("first"), rt::implementation<&constant<1>>());
  rt::addMethod(cls, selNamed("second"), rt::implementation<&constant<2>>());
  auto methods = rt::ownMethods(cls);
  // Only the class's own two methods are listed, in the order they were added; what it inherits
  // from NSObject is left out.
  ASSERT_EQ(methods.size(), 2u);
  EXPECT_STREQ(rt::selGetName(methods[0]->name), "first");
  // A 64-bit integer result (q), then the receiver (@) and the selector (:), with no further
  // arguments.
  EXPECT_STREQ(rt::typeEncodingOf(methods[1]), "q@:");
  // Asking for the implementation of the same function again gives an equal value, so it can be
  // used to identify a method's code.
  EXPECT_EQ(rt::implementationOf(methods[0]), rt::implementation<&constant<1>>());
  // Instance methods leave the metaclass's table empty.
  EXPECT_TRUE(rt::ownMethods(rt::metaclassOf(cls)).empty());
}

// Whether a class answers is asked again and again (a list asks for every row) and may be kept,
// but an added method, a new base or an exchange must show in the next answer.
TEST(MethodTable, RespondsToFollowsAddedMethodsAndNewBases) {
  Class base = defineClass("AnswerBase", NSObject::classObject());
  Class derived = defineClass("AnswerDerived", NSObject::classObject());
  SEL asked = selNamed("answersLater");
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(rt::respondsTo(base, asked));
    EXPECT_FALSE(rt::respondsTo(derived, asked));
  }
  rt::addMethod(base, asked, rt::implementation<&constant<1>>());
  EXPECT_TRUE(rt::respondsTo(base, asked));
  EXPECT_FALSE(rt::respondsTo(derived, asked));
  ASSERT_TRUE(rt::setSuperclass(derived, base));
  EXPECT_TRUE(rt::respondsTo(derived, asked));
}
