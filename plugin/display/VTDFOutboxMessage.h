// What the list and viewer hooks ask of a host message before they mark its date: whether it
// waits in its own account's Outbox, and whether its Date header lies ahead.
#pragma once

#include <optional>

#include "platform/foundation/NSDate.h"
#include "platform/runtime/Types.h"

// Whether the message's mailbox is the very object that the mailbox's account answers for its
// Outbox (_outboxMailboxCreateIfNeeded: with NO): how hosts from 10.9 on tell the Outbox. False
// for no message or no mailbox.
bool VTDFIsInOwnOutbox(id message);

// The date that the message's Date header gives, when it is still to come; nil otherwise.
NSDate* VTDFDateHeaderStillToCome(id message);
// The same as seconds since the reference date, for a caller that needs no date object.
std::optional<NSTimeInterval> VTDFDateHeaderIntervalStillToCome(id message);
