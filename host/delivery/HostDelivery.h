// The host's own delivery of one message, which the queue's _performDeliveryOfMessage:accountUsed:
// runs unless a plug-in answers in its place: the message's bytes go to its account's transport.
#pragma once

#include <optional>
#include <string>

#include "host/support/Outcome.h"
#include "host/transport/Transport.h"
#include "platform/runtime/Types.h"

namespace host {

struct MailAccount;
struct Message;

// The results of one message's delivery that the queue tells apart.
inline constexpr int deliverySucceeded = 0;
inline constexpr int deliveryFailed = 1;  // a failure that trying again later may get past
// A failure that trying again cannot get past: the transport said it was permanent. The pass
// gives the result to the failed-delivery handler as its error's code, which is how the handler
// learns the kind; a plug-in that answers in the host's place passes the result on.
inline constexpr int deliveryFailedPermanently = 2;

// Hands the message's bytes to the transport that the account's settings choose; the local
// drop delivers into `home`. The reason is the transport's, in one line; `kind`, when given, is
// set to the kind of a failure; `digest`, when given, to the SHA-256 (hex) of the bytes delivered.
Outcome<> deliverThroughTransport(const Message& message, MailAccount* account,
                                  const std::string& home, FailureKind* kind = nullptr,
                                  std::string* digest = nullptr);

// The method: the account is reported through `accountUsed`, and the answer is deliverySucceeded,
// deliveryFailed or deliveryFailedPermanently. The selector answers a number only, so why a
// delivery failed is kept for the message, for the pass that sent the selector to take.
int performDelivery(id queue, SEL, id message, id* accountUsed);

// Why the host's own delivery of the message failed when it last ran; taken once, and nothing
// when it has not run since, or delivered.
std::optional<std::string> takeDeliveryProblem(const Message* message);

// The SHA-256 (hex) of the bytes that the host's own delivery of the message handed to the
// transport when it last delivered it; taken once. The pass knows an accepted message by it, and
// so reads no file of a message that is not delivered (most of them wait for their time).
std::optional<std::string> takeDeliveredDigest(const Message* message);

}  // namespace host
