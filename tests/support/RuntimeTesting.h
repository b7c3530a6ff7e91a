// Building blocks for tests that make classes and methods at run time.
#pragma once

#include <string>

#include "platform/runtime/Objc.h"

namespace testing_support {

// Method functions that answer a fixed number, on the instance or the class side: which
// implementation ran is then the number a send answers.
template <NSInteger N>
NSInteger constant(id, SEL) {
  return N;
}

template <NSInteger N>
NSInteger classConstant(Class, SEL) {
  return N;
}

// A class without fields of its own, made under `name` at run time.
inline Class makeClass(const std::string& name, Class base = NSObject::classObject()) {
  return rt::ClassBuilder<NSObject>(name, base).cls();
}

// An instance of a class made at run time, which has no initialiser of its own.
inline rt::Ref<NSObject> instanceOf(Class cls) {
  return rt::adopt(rt::createInstance(cls));
}

}  // namespace testing_support
