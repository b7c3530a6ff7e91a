// The method-injection primitives every class answers, as class methods of the root (category
// VTDFObject). A hook's code reaches the host's own implementation through rt::Hook::original,
// which is the donor selector once the exchange has happened.
#pragma once

#include "platform/runtime/Messaging.h"

namespace sel {
// +vtdfAddAsCategoryToClass: copies the receiver's own class and instance methods into the
// class given; what that class defines itself stays. Nil adds nothing.
inline constexpr rt::Selector<"vtdfAddAsCategoryToClass:", void(Class)> vtdfAddAsCategoryToClass;
// +vtdfSwizzleMethod:withMethod:isClassMethod: exchanges the host method with the donor method,
// both looked up through inheritance on the side the flag names; when either is missing it
// logs "WARNING: Could not swizzle method <host selector>" and changes nothing.
inline constexpr rt::Selector<"vtdfSwizzleMethod:withMethod:isClassMethod:", void(SEL, SEL, BOOL)>
    vtdfSwizzleMethod_withMethod_isClassMethod;
}  // namespace sel

// Installs a hook on `host` through +vtdfSwizzleMethod:withMethod:isClassMethod:, with the two
// selectors the hook declares; `isClassMethod` is the side it was registered on (classHook).
template <rt::SelectorLiteral Host, rt::SelectorLiteral Donor, class Signature>
void VTDFSwizzleHook(Class host, rt::Hook<Host, Donor, Signature> hook, BOOL isClassMethod) {
  sel::vtdfSwizzleMethod_withMethod_isClassMethod(host, hook.host.sel(), hook.donor.sel(),
                                                  isClassMethod);
}
