// Equality as collections judge it: the same object, or two objects that say `isEqual:`.
#pragma once

#include "platform/runtime/Messaging.h"
#include "platform/runtime/NSObject.h"

inline bool objectsEqual(id a, id b) {
  return a == b || (a && b && sel::isEqual(a, b));
}
