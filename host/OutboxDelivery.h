// What a pass of the delivery queue does with the Outbox: every message, oldest first, goes to
// the queue's _performDeliveryOfMessage:accountUsed: as a message send (so that whatever a
// plug-in put in its place runs); a delivered message moves to Sent, any other goes to the
// release's failed-delivery handler and stays.
#pragma once

#include "platform/runtime/Types.h"

struct NSError;

namespace host {

// The host's own failed-delivery handling: the error's description is kept for the message
// and shown by the list and the viewer until the message leaves the Outbox.
void recordDeliveryFailure(id message, NSError* error);

}  // namespace host
