// What the plug-in adds to the host's ComposeBackEnd: the pending send time, one for the whole
// process, and the stamping of the next outgoing message that any back end builds with it.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSDate;

namespace sel {
// -setDeferroDate: puts a date (or nothing) in the pending slot, whichever back end receives it;
// the schedule commands call it right before they start the host's send.
inline constexpr rt::Selector<"setDeferroDate:", void(NSDate*)> setDeferroDate;
// -deferroDate: the date in the pending slot, or nil.
inline constexpr rt::Selector<"deferroDate", NSDate*()> deferroDate;

// The host's outgoing-message builder, under either of the names the releases give it; both are
// exchanged with the one donor selector. Before the host builds the message the hook writes the
// pending date (or, for a draft with nothing pending, the source message's schedule) into the
// Date and then the DeferroDate header, and empties the slot whatever it held.
inline constexpr rt::SelectorLiteral deferroNewOutgoingMessageName =
    "deferroNewOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:";
inline constexpr rt::Hook<
    "newOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:",
    deferroNewOutgoingMessageName, id(id, id, id, BOOL, BOOL)>
    newOutgoingMessageUsingWriterHook;
inline constexpr rt::Hook<"outgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:",
                          deferroNewOutgoingMessageName, id(id, id, id, BOOL, BOOL)>
    outgoingMessageUsingWriterHook;
}  // namespace sel
