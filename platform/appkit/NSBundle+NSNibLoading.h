// The selectors of the NSBundle+NSNibLoading category.
#pragma once

#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"loadNibFile:externalNameTable:withZone:", BOOL(id, id, void*)>
    loadNibFile_externalNameTable_withZone;
inline constexpr rt::Selector<"loadNibNamed:owner:", BOOL(id, id)> loadNibNamed_owner;
}  // namespace sel
