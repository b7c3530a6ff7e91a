// The running host's eye on its Outboxes: a message that another process puts into one (a
// `deferro-mail compose` while the host runs) is offered to delivery at once, not at the next
// pass of the plug-in's timer. Maildir writers rename a finished file into new/ or cur/, so a
// file renamed or written there is what starts a pass; the host's own moves out of the Outbox
// start none.
#pragma once

#include "host/support/Outcome.h"

namespace host {

// Watches the Outbox of every account of the shared store on a thread of its own, asking the
// shared delivery queue for a pass on each arrival. Once per process; a failure when the watch
// cannot be set up (the queue's timer still delivers then).
Outcome<> watchOutboxes();
// Ends the watch and its thread.
void stopWatchingOutboxes();

}  // namespace host
