// The selectors of the NSObject+Description category.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSString;

namespace sel {
inline constexpr rt::Selector<"debugDescription", NSString*()> debugDescription;
inline constexpr rt::Selector<"description", NSString*()> description;
}  // namespace sel
