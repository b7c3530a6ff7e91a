/*
 * Holds the process's single delivery observer and calls it with an event built from the message,
 * if there is one.
 */
#include "host/delivery/DeliveryEvents.h"

#include "host/store/Message.h"
#include "platform/foundation/NSString.h"

namespace host {
namespace {

DeliveryObserver& observer() {
  // Allocated once and never deleted, so it outlives static destruction at exit.
  static auto* const kept = new DeliveryObserver;
  return *kept;
}

}  // namespace

void observeDeliveries(DeliveryObserver observing) {
  observer() = std::move(observing);
}

void tellDelivery(DeliveryEvent::Kind kind, Message* message, std::string reason, bool triedAgain) {
  const DeliveryObserver& told = observer();
  if (!told) return;
  DeliveryEvent event{kind, {}, {}, std::move(reason), triedAgain};
  if (message) {
    event.messageID = message->stableID();
    event.subject = toUTF8(message->subject());
  }
  told(event);
}

}  // namespace host
