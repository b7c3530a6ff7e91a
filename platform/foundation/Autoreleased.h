// Hands a new object out without ownership, as every method but alloc/new/copy/mutableCopy does:
// it stays alive until the innermost autorelease pool of the thread drains.
#pragma once

#include "platform/runtime/Ref.h"

template <class T>
T* autoreleased(rt::Ref<T> object) {
  return static_cast<T*>(rt::autoreleaseObject(object.leak()));
}
