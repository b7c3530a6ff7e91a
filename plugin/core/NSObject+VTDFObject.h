// The method-injection primitives every class answers, as class methods of the root:
//   +vtdfAddAsCategoryToClass:                   copy the receiver's own methods into a class
//   +vtdfSwizzleMethod:withMethod:isClassMethod: exchange a host method with a donor method
// Hooks reach the host's own code by sending their donor selector after the exchange.
#pragma once

#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"vtdfAddAsCategoryToClass:", void(Class)> vtdfAddAsCategoryToClass;
inline constexpr rt::Selector<"vtdfSwizzleMethod:withMethod:isClassMethod:", void(SEL, SEL, BOOL)>
    vtdfSwizzleMethod_withMethod_isClassMethod;
}  // namespace sel
