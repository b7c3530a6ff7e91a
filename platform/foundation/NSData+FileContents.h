// The selectors of the NSData+FileContents category.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSString;

namespace sel {
inline constexpr rt::Selector<"dataWithContentsOfFile:", id(NSString*)> dataWithContentsOfFile;
}  // namespace sel
