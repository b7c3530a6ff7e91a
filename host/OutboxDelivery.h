// What a pass of the delivery queue does with the Outbox: every message, oldest first, goes to
// the queue's _performDeliveryOfMessage:accountUsed: as a message send (so that whatever a
// plug-in put in its place runs); a delivered message moves to Sent, any other stays and goes
// to the release's failed-delivery handler.
#pragma once

#include <optional>
#include <string>

#include "platform/runtime/Types.h"

struct NSError;

namespace host {

struct DeliveryQueue;
struct HostProfile;
struct Message;

// The results of one message's delivery that the queue tells apart.
inline constexpr int deliverySucceeded = 0;
inline constexpr int deliveryFailed = 1;

// Makes the shared queue's passes deliver the Outbox of the mail home at `home` through the
// shared store, keeping failures in the home. Once per process, after the store is set.
void startOutboxDelivery(const HostProfile& profile, const std::string& home);

// One pass over every account's Outbox.
void deliverOutbox(DeliveryQueue* queue);

// The host's own delivery of one message through its account's transport, with the account
// reported through `accountUsed`.
int performDelivery(id queue, SEL, id message, id* accountUsed);

// The host's own failed-delivery handling: the error's description is kept for the message and
// shown by the list and the viewer until the message leaves the Outbox.
void recordDeliveryFailure(id message, NSError* error);

// Why the last delivery of the message failed; nothing when none has, or once it has left.
std::optional<std::string> deliveryFailureOf(const Message* message);

}  // namespace host
