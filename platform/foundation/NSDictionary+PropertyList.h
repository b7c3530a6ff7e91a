// The selectors of the NSDictionary+PropertyList category.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSString;

namespace sel {
inline constexpr rt::Selector<"dictionaryWithContentsOfFile:", id(NSString*)>
    dictionaryWithContentsOfFile;
}  // namespace sel
