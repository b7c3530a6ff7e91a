#include "host/delivery/OutboxDelivery.h"

#include <unistd.h>

#include <optional>
#include <set>

#include "host/classes/HostClass.h"
#include "host/classes/HostProfile.h"
#include "host/classes/MailSelectors.h"
#include "host/delivery/DeliveryEvents.h"
#include "host/delivery/DeliveryHome.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/delivery/DeliveryState.h"
#include "host/delivery/DeliveryStep.h"
#include "host/delivery/HomeLock.h"
#include "host/delivery/HostDelivery.h"
#include "host/store/MailAccount.h"
#include "host/store/MailStore.h"
#include "host/store/Mailbox.h"
#include "host/store/Message.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

// Whether this pass may deliver: in the home's running host always (once passes of others have
// ended), in any other process only while no host runs on the home. Holds the home's delivery
// lock when it may.
struct DeliveryTurn {
  HomeLock& lock;
  bool taken = false;
  std::optional<HomeLock::Holder> runningHost;  // who delivers instead, when another does

  explicit DeliveryTurn(HomeLock& home) : lock(home) {
    if (!lock.isRunningHost() && (runningHost = lock.runningHost())) return;
    if (!lock.lockDelivery()) return;
    if (!lock.isRunningHost() && (runningHost = lock.runningHost())) {
      lock.unlockDelivery();
      return;
    }
    taken = true;
  }
  ~DeliveryTurn() {
    if (taken) lock.unlockDelivery();
  }
  DeliveryTurn(const DeliveryTurn&) = delete;
  DeliveryTurn& operator=(const DeliveryTurn&) = delete;
};

// What the failed-delivery handler is told: what the host's own delivery found wrong, when it
// ran and said, else the result alone.
rt::Ref<NSError> errorFor(int result, std::optional<std::string> problem) {
  std::string reason = problem && !problem->empty() ? *problem
                                                    : "The message was not delivered (result " +
                                                          std::to_string(result) + ").";
  auto details = NSDictionary::make({{NSLocalizedDescriptionKey(), NSString::make(reason)}});
  return NSError::make("DeliveryQueue"_ns, result, details);
}

// The release keeps its failed-delivery handler on the queue (10.11) or on the compose editor
// class, with a store argument up to 10.8.
void handOnFailure(const HostProfile& profile, Message* message, NSError* error) {
  if (profile.hasSelector("DeliveryQueue", "handleFailedDeliveryOfMessage:error:")) {
    if (Class queue = hostClass("DeliveryQueue"))
      sel::handleFailedDeliveryOfMessage_error(queue, message, error);
  } else if (profile.hasSelector("MailDocumentEditor",
                                 "handleFailedDeliveryOfMessage:store:error:")) {
    if (Class editor = hostClass("MailDocumentEditor"))
      sel::handleFailedDeliveryOfMessage_store_error(editor, message, message->mailbox(), error);
  } else if (profile.hasSelector("DocumentEditor", "handleFailedDeliveryOfMessage:error:")) {
    if (Class editor = hostClass("DocumentEditor"))
      sel::handleFailedDeliveryOfMessage_error(editor, message, error);
  }
}

// Offers the message to delivery; a failure that the host's handler recorded (a plug-in may keep
// a message that merely waits from it) is the answer.
std::optional<DeliveryState::Failure> deliverOne(DeliveryQueue* queue, DeliveryHome& delivering,
                                                 MailStore& store, MailAccount* account,
                                                 Message* message) {
  id accountUsed = nullptr;
  (void)takeDeliveryProblem(message);  // from a delivery that no pass asked for
  int result = sel::performDeliveryOfMessage_accountUsed(queue, message, &accountUsed);
  if (result != deliverySucceeded) {
    std::uint64_t recorded = delivering.failures.recordings();
    handOnFailure(delivering.profile, message, errorFor(result, takeDeliveryProblem(message)));
    if (delivering.failures.recordings() == recorded) return std::nullopt;
    std::optional<std::string> reason = delivering.failures.reasonFor(message->stableID());
    if (!reason) return std::nullopt;
    return DeliveryState::Failure{Clock::now(), message->stableID(), toUTF8(message->subject()),
                                  *reason};
  }
  DeliveryStep step;
  if (Outcome<> moved = store.moveMessage(message, account->mailbox(MailboxKind::sent)); !moved) {
    NSLog("Delivery queue: %s was delivered but stays in the Outbox: %s",
          message->stableID().c_str(), moved.reason().c_str());
    return std::nullopt;
  }
  delivering.failures.clear(message->stableID());
  NSLog("Delivery queue: delivered %@", message->messageID());
  tellDelivery(DeliveryEvent::Kind::delivered, message);
  return std::nullopt;
}

}  // namespace

void startOutboxDelivery(const HostProfile& profile, const std::string& home, bool delivers) {
  if (!setDeliveryHome(profile, home) || !delivers) return;
  if (DeliveryQueue* queue = DeliveryQueue::shared()) queue->setPassWork(&deliverOutbox);
}

void deliverOutbox(DeliveryQueue* queue) {
  MailStore* store = MailStore::shared();
  DeliveryHome* delivering = deliveryHome();
  if (!store || !delivering) return;
  DeliveryTurn turn(HomeLock::of(delivering->home));
  if (!turn.taken) {
    if (turn.runningHost)
      NSLog("Delivery queue: the host running as process %d delivers from this home",
            static_cast<int>(turn.runningHost->pid));
    else
      NSLog("Delivery queue: the home's delivery lock %s cannot be taken; nothing is delivered",
            HomeLock::of(delivering->home).path().c_str());
    return;
  }
  // Another process may have delivered, failed or queued since this one last looked.
  store->rescan();
  delivering->failures.reload();
  std::optional<DeliveryState::Failure> lastFailure;
  std::set<std::string> queued;
  for (MailAccount* account : store->accounts()) {
    for (const rt::Ref<Message>& message :
         store->messagesIn(account->mailbox(MailboxKind::outbox))) {
      queued.insert(message->stableID());
      // A permanent refusal waits for a retry, a temporary one for its next try; the gate's
      // holding back is no failure and leaves no record, so a scheduled message is always offered.
      if (!delivering->failures.isDue(message->stableID(), Clock::now())) continue;
      if (queue->isStopping()) break;
      rt::AutoreleasePool pool;
      if (auto failed = deliverOne(queue, *delivering, *store, account, message))
        lastFailure = std::move(failed);
    }
  }
  // The record of a message that left by other ways (sent by hand, cancelled, moved) goes too;
  // a stopped pass did not see every message, so it keeps what it did not see.
  if (!queue->isStopping()) delivering->failures.keepOnly(queued);
  DeliveryState state = readDeliveryState(delivering->home);
  state.lastPass = DeliveryState::Pass{Clock::now(), ::getpid(), queue->runningPass()};
  if (lastFailure) state.lastFailure = std::move(lastFailure);
  writeDeliveryState(delivering->home, state);
  tellDelivery(DeliveryEvent::Kind::passFinished, nullptr);
}

}  // namespace host
