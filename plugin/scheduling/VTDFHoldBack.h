// Whether an outgoing message is to wait in the Outbox: the one test behind the delivery gate and
// the failed-delivery hooks, which the host's delivery queue runs for every Outbox message on
// every pass, on its own thread.
#pragma once

#include "platform/runtime/Types.h"

struct NSString;

// The headers that carry a message's send time: the plug-in's own schedule header and the
// ordinary date header, which stamping writes with the same text.
extern NSString* const VTDFScheduleHeaderKey;  // "DeferroDate"
extern NSString* const VTDFDateHeaderKey;      // "Date"

// Held exactly when the message's first DeferroDate header is present and that header or its
// first Date header reads as a mail date more than the schedule margin ahead. A header that is
// absent or does not read never holds a message on its own account, and a message without
// DeferroDate is never held. Allocates nothing and shares nothing between calls.
bool VTDFIsHeldBack(id message);
