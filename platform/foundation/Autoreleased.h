// Hands a new object out without ownership, as every method but alloc/new/copy/mutableCopy does:
// it stays alive until the innermost autorelease pool of the thread drains.
#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Runtime.h"

template <class T>
T* autoreleased(rt::Ref<T> object) {
  return static_cast<T*>(rt::autoreleaseObject(object.leak()));
}

// A class method that answers a new, empty, autoreleased instance of the receiver, whatever
// hints it is given: `+array`, `+string`, `+arrayWithCapacity:`.
template <class... Hints>
id emptyInstance(Class self, SEL, Hints...) {
  return rt::autoreleaseObject(rt::createInstance(self));
}
