// The one object that stands for "nothing" where nil cannot go, as in collections.
#pragma once

#include "platform/runtime/Objc.h"

struct NSString;

struct NSNull : NSObject {
  DEFERRO_OBJECT(NSNull, NSObject);

  static NSNull* null();

  NSString* description() const;
};

namespace sel {
inline constexpr rt::Selector<"null", id()> null;
}  // namespace sel
