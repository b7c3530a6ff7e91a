// What the delivery queue's passes do, told as it happens to one observer of the process: a
// program that shows deliveries (`deferro-mail run`) listens here.
#pragma once

#include <functional>
#include <string>

namespace host {

struct Message;

// What a pass did. Told on the queue's thread.
struct DeliveryEvent {
  enum class Kind {
    delivered,     // the message has left and is in Sent
    failed,        // its delivery failed; `reason` says why, and it stays in the Outbox
    passFinished,  // a pass that delivered from the home has ended
  };
  Kind kind;
  std::string messageID;  // for delivered and failed: the stable identifier
  std::string subject;
  std::string reason;
  bool triedAgain = false;  // for failed: a later pass tries it again by itself
};
using DeliveryObserver = std::function<void(const DeliveryEvent&)>;

// One observer for the process; an empty one stops telling.
void observeDeliveries(DeliveryObserver observer);

// Tells the observer, if there is one; `message` is null for a pass that finished.
void tellDelivery(DeliveryEvent::Kind kind, Message* message, std::string reason = {},
                  bool triedAgain = false);

}  // namespace host
