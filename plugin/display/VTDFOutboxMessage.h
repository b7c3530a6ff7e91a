// What the list and viewer hooks ask of a host message before they mark its date: whether it
// waits in its own account's Outbox, and whether its Date header lies ahead.
#pragma once

#include "platform/runtime/Types.h"

struct NSDate;

// Whether the message's mailbox is the very object that the mailbox's account answers for its
// Outbox (_outboxMailboxCreateIfNeeded: with NO): how hosts from 10.9 on tell the Outbox. False
// for no message or no mailbox.
bool VTDFIsInOwnOutbox(id message);

// The date that the message's Date header gives, when it is still to come; nil otherwise.
NSDate* VTDFDateHeaderStillToCome(id message);
