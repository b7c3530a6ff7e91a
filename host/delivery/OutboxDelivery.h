// What a pass of the delivery queue does with the Outbox: every message, oldest first, goes to
// the queue's _performDeliveryOfMessage:accountUsed: as a message send (so that whatever a
// plug-in put in its place runs); a delivered message moves to Sent, any other stays and goes
// to the release's failed-delivery handler.
#pragma once

#include <functional>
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

// One pass over every account's Outbox, while this process may deliver from the home
// (HomeLock): a pass of a process that is not the home's running host leaves the Outbox to that
// host when one runs. A stopping queue ends the pass after the message it is delivering.
void deliverOutbox(DeliveryQueue* queue);

// Keeps every delivery pass, of this process or another on the home, off the Outboxes while it
// lives: for a change that a pass must see whole or not at all, such as a queued message
// replaced by its edit (a pass that saw both would send both). A pass that runs is waited for.
class OutboxChange {
 public:
  OutboxChange();
  ~OutboxChange();
  OutboxChange(const OutboxChange&) = delete;
  OutboxChange& operator=(const OutboxChange&) = delete;

 private:
  bool held_ = false;
};

// What a pass did, for a program that shows it as it happens. Told on the queue's thread.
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
};
using DeliveryObserver = std::function<void(const DeliveryEvent&)>;
// One observer for the process; an empty one stops telling.
void observeDeliveries(DeliveryObserver observer);

// Ends the process with `status` (without unwinding) at once, unless a pass is between a
// transport's success and the message's move to Sent: then as soon as the move is done. A
// delivery in progress is cut off before its transport has finished, so it is as if it had not
// begun. `last` runs just before the end, when no pass can move anything any more. Safe to call
// from any thread but the queue's.
[[noreturn]] void endProcessBetweenDeliverySteps(int status, const std::function<void()>& last);

// The host's own delivery of one message through its account's transport, with the account
// reported through `accountUsed`.
int performDelivery(id queue, SEL, id message, id* accountUsed);

// The host's own failed-delivery handling: the error's description is kept for the message and
// shown by the list and the viewer until the message leaves the Outbox.
void recordDeliveryFailure(id message, NSError* error);

// Why the last delivery of the message failed; nothing when none has, or once it has left.
std::optional<std::string> deliveryFailureOf(const Message* message);

}  // namespace host
