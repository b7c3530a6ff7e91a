// The method-injection primitives every class answers, as class methods of the root:
//   +vtdfAddAsCategoryToClass:                   copy the receiver's own methods into a class
//   +vtdfSwizzleMethod:withMethod:isClassMethod: exchange a host method with a donor method
// Hooks reach the host's own code by sending their donor selector after the exchange.
#pragma once
