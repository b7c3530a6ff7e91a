// Whether an object answers a selector, asked by message so that an override of
// respondsToSelector: is heard; NO for nil.
#pragma once

#include "platform/runtime/Objc.h"

namespace appkit {

inline BOOL answers(id object, SEL sel) {
  return sel::respondsToSelector(object, sel);
}

}  // namespace appkit
