// The donor for the host's HeaderViewController (host 10.9): once the host has filled the
// header for a message in the Outbox, a date field whose text reads as a time still to come is
// shown marked.
#pragma once

#include "platform/runtime/Messaging.h"

namespace sel {
// The host's showing of a message in the header, exchanged with the donor's
// deferroSetRepresentedObject:.
inline constexpr rt::Hook<"setRepresentedObject:", "deferroSetRepresentedObject:", void(id)>
    setRepresentedObjectHook;
}  // namespace sel
