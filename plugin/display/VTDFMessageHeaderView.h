// The donor for the host's MessageHeaderView (hosts 10.7 and 10.8): the header date that the
// host hands the view is shown marked when it reads as a time still to come, wherever the
// message lies.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSAttributedString;

namespace sel {
// The host's handing of its formatted date to the header view, exchanged with the donor's
// deferroSetDateAttributedString:.
inline constexpr rt::Hook<"setDateAttributedString:", "deferroSetDateAttributedString:",
                          void(NSAttributedString*)>
    setDateAttributedStringHook;
}  // namespace sel
