// The selectors of the NSArray+PropertyList category.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSString;

namespace sel {
inline constexpr rt::Selector<"arrayWithContentsOfFile:", id(NSString*)> arrayWithContentsOfFile;
}  // namespace sel
