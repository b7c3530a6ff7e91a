// Text that can change in place. Its copy is an immutable string.
#pragma once

#include "platform/foundation/NSString.h"

struct NSMutableString : NSString {
  DEFERRO_OBJECT(NSMutableString, NSString);

  static rt::Ref<NSMutableString> make(std::string_view utf8 = {});

  void appendString(NSString* other);
  void setString(NSString* other);
  void append(std::string_view utf8);
};
