// The delivery gate, carried into the host's DeliveryQueue: a scheduled message whose time has
// not come is refused and stays in the Outbox for a later pass of the queue; every other message
// goes on to the host's own delivery. Both hooks run on the host's delivery thread.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSError;

namespace sel {
// -_performDeliveryOfMessage:accountUsed: delivers one message and reports the account it used
// through the pointer. A held message is answered with VTDFRefusedDelivery instead, after the
// Outbox has been made visible; on releases up to 10.10 any other message is first given the
// present moment as its date sent and date received.
inline constexpr rt::Hook<"_performDeliveryOfMessage:accountUsed:",
                          "deferroPerformDeliveryOfMessage:accountUsed:", int(id, id*)>
    performDeliveryOfMessageHook;
// +handleFailedDeliveryOfMessage:error:, on DeliveryQueue in 10.11 and on the compose editor
// class in the other releases: the host's failure handling, which a held message never gets.
inline constexpr rt::Hook<"handleFailedDeliveryOfMessage:error:",
                          "deferroHandleFailedDeliveryOfMessage:error:", void(id, NSError*)>
    handleFailedDeliveryOfMessageHook;
}  // namespace sel

// What the host's queue gets for a message that is held back; it keeps the message queued.
inline constexpr int VTDFRefusedDelivery = 1;

// The code of handleFailedDeliveryOfMessageHook, which both donors that carry it register.
void VTDFHandleFailedDeliveryOfMessage(Class self, SEL, id message, NSError* error);
