/*
 * Gives the root class two class methods, one copying a donor's methods into a target and one
 * exchanging two implementations. The exchange looks both selectors up from the receiver, so a
 * donor's methods have to be copied in first.
 */
#include "plugin/core/NSObject+VTDFObject.h"

#include "platform/foundation/NSLog.h"
#include "platform/runtime/Objc.h"

namespace {

void copyOwnMethods(Class from, Class to) {
  for (rt::Method* method : rt::ownMethods(from))
    rt::addMethod(to, method->name, rt::implementationOf(method));
}

// Class methods first, then instance methods. What the target defines itself stays.
void addAsCategoryToClass(Class donor, SEL, Class target) {
  if (!target) return;
  copyOwnMethods(rt::metaclassOf(donor), rt::metaclassOf(target));
  copyOwnMethods(donor, target);
}

void swizzleMethod(Class self, SEL, SEL hostSelector, SEL donorSelector, BOOL isClassMethod) {
  // Both lookups follow inheritance: exchanging a method that self merely inherits changes it for
  // the superclass that defines it too.
  auto lookUp = isClassMethod ? &rt::classMethod : &rt::instanceMethod;
  rt::Method* host = lookUp(self, hostSelector);
  rt::Method* donor = lookUp(self, donorSelector);
  // A refused exchange ends in the same warning as a missing method.
  if (host && donor && rt::implementationOf(host) && rt::implementationOf(donor) &&
      rt::exchangeImplementations(host, donor))
    return;
  NSLog("WARNING: Could not swizzle method %s", rt::selGetName(hostSelector));
}

}  // namespace

DEFERRO_CATEGORY(NSObject, VTDFObject) {
  c.classMethod<&addAsCategoryToClass>(sel::vtdfAddAsCategoryToClass);
  c.classMethod<&swizzleMethod>(sel::vtdfSwizzleMethod_withMethod_isClassMethod);
}
