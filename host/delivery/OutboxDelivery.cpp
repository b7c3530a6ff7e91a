#include "host/delivery/OutboxDelivery.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "host/delivery/DeliveryFailures.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/delivery/DeliveryState.h"
#include "host/delivery/HomeLock.h"
#include "host/classes/HostClass.h"
#include "host/classes/HostProfile.h"
#include "host/store/MailAccount.h"
#include "host/classes/MailSelectors.h"
#include "host/store/MailStore.h"
#include "host/store/Mailbox.h"
#include "host/store/Message.h"
#include "host/transport/Transport.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

struct OutboxDelivery {
  const HostProfile& profile;
  std::string home;
  DeliveryFailures failures;
};

OutboxDelivery*& delivery() {
  static OutboxDelivery* started = nullptr;  // lives for the process, as the queue does
  return started;
}

// What the host's own delivery found wrong with the message that it just tried, for the error
// that the pass hands to the failed-delivery handler. Each pass runs on the queue's thread.
thread_local std::string lastProblem;

// The failure that the running pass met last, kept in the home's delivery record when it ends.
thread_local std::optional<DeliveryState::Failure> passFailure;

// Held from the moment a transport says it delivered until the message is in Sent, so that a
// process told to end at once never ends between the two. Never destroyed: the process may end
// while a pass holds it.
std::mutex& deliveryStep() {
  static auto* const step = new std::mutex;
  return *step;
}

DeliveryObserver& observer() {
  static auto* const kept = new DeliveryObserver;
  return *kept;
}

void tell(DeliveryEvent::Kind kind, Message* message, std::string reason = {}) {
  const DeliveryObserver& told = observer();
  if (!told) return;
  DeliveryEvent event{kind, {}, {}, std::move(reason)};
  if (message) {
    event.messageID = message->stableID();
    event.subject = toUTF8(message->subject());
  }
  told(event);
}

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

std::map<std::string, std::string> settingsOf(MailAccount* account) {
  std::map<std::string, std::string> settings;
  if (!account || !account->settings()) return settings;
  for (const NSDictionary::Entry& entry : *account->settings())
    if (rt::cast<NSString>(entry.key))
      settings[toUTF8(entry.key)] = toUTF8(sel::description(entry.value));
  return settings;
}

rt::Ref<NSError> errorFor(int result) {
  std::string reason = lastProblem.empty()
                           ? "The message was not delivered (result " + std::to_string(result) + ")."
                           : lastProblem;
  lastProblem.clear();
  auto details = NSDictionary::make({{NSLocalizedDescriptionKey(), NSString::make(reason)}});
  return NSError::make("DeliveryQueue"_ns, result, details);
}

// The release keeps its failed-delivery handler on the queue (10.11) or on the compose editor
// class, with a store argument up to 10.8.
void handOnFailure(Message* message, NSError* error) {
  const HostProfile& profile = delivery()->profile;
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

}  // namespace

void startOutboxDelivery(const HostProfile& profile, const std::string& home) {
  if (delivery()) return;
  delivery() = new OutboxDelivery{profile, home,
                                  DeliveryFailures(deliveryFailuresPath(home))};
  if (DeliveryQueue* queue = DeliveryQueue::shared()) queue->setPassWork(&deliverOutbox);
}

void deliverOutbox(DeliveryQueue* queue) {
  MailStore* store = MailStore::shared();
  if (!store || !delivery()) return;
  DeliveryTurn turn(HomeLock::of(delivery()->home));
  if (!turn.taken) {
    if (turn.runningHost)
      NSLog("Delivery queue: the host running as process %d delivers from this home",
            static_cast<int>(turn.runningHost->pid));
    else
      NSLog("Delivery queue: the home's delivery lock %s cannot be taken; nothing is delivered",
            HomeLock::of(delivery()->home).path().c_str());
    return;
  }
  // Another process may have delivered, failed or queued since this one last looked.
  store->rescan();
  delivery()->failures.reload();
  passFailure.reset();
  for (MailAccount* account : store->accounts()) {
    for (const rt::Ref<Message>& message : store->messagesIn(account->mailbox(MailboxKind::outbox))) {
      if (queue->isStopping()) break;
      rt::AutoreleasePool pool;
      id accountUsed = nullptr;
      lastProblem.clear();
      int result = sel::performDeliveryOfMessage_accountUsed(queue, message, &accountUsed);
      if (result != deliverySucceeded) {
        handOnFailure(message, errorFor(result));
        continue;
      }
      std::lock_guard step(deliveryStep());
      if (auto problem = store->moveMessage(message, account->mailbox(MailboxKind::sent))) {
        NSLog("Delivery queue: %s was delivered but stays in the Outbox: %s",
              message->stableID().c_str(), problem->c_str());
        continue;
      }
      delivery()->failures.clear(message->stableID());
      NSLog("Delivery queue: delivered %@", message->messageID());
      tell(DeliveryEvent::Kind::delivered, message);
    }
  }
  DeliveryState state = readDeliveryState(delivery()->home);
  state.lastPass = DeliveryState::Pass{Clock::now(), ::getpid(), queue->runningPass()};
  if (passFailure) state.lastFailure = std::move(passFailure);
  passFailure.reset();
  writeDeliveryState(delivery()->home, state);
  tell(DeliveryEvent::Kind::passFinished, nullptr);
}

int performDelivery(id, SEL, id object, id* accountUsed) {
  auto* message = rt::cast<Message>(object);
  if (!message || !delivery()) return deliveryFailed;
  MailAccount* account = message->account();
  if (accountUsed) *accountUsed = account;
  auto bytes = message->rawBytes();
  if (!bytes) {
    lastProblem = "The message's file cannot be read.";
    return deliveryFailed;
  }
  auto transport = makeTransport(transportSettings(settingsOf(account)), delivery()->home);
  DeliveryResult result = transport->deliver(*bytes);
  if (result.delivered) return deliverySucceeded;
  lastProblem = result.problem;
  return deliveryFailed;
}

void recordDeliveryFailure(id object, NSError* error) {
  auto* message = rt::cast<Message>(object);
  if (!message || !delivery()) return;
  std::string reason = error ? toUTF8(error->localizedDescription()) : "The delivery failed.";
  NSLog("Delivery queue: %@ was not delivered: %s", message->messageID(), reason.c_str());
  delivery()->failures.record(message->stableID(), reason);
  passFailure = DeliveryState::Failure{Clock::now(), message->stableID(),
                                       toUTF8(message->subject()), reason};
  tell(DeliveryEvent::Kind::failed, message, reason);
}

OutboxChange::OutboxChange() {
  if (delivery()) held_ = HomeLock::of(delivery()->home).lockDelivery();
}

OutboxChange::~OutboxChange() {
  if (held_) HomeLock::of(delivery()->home).unlockDelivery();
}

void observeDeliveries(DeliveryObserver observing) { observer() = std::move(observing); }

void endProcessBetweenDeliverySteps(int status, const std::function<void()>& last) {
  deliveryStep().lock();  // never let go: the process ends holding it
  if (last) last();
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(status);
}

std::optional<std::string> deliveryFailureOf(const Message* message) {
  if (!message || !delivery()) return std::nullopt;
  return delivery()->failures.reasonFor(message->stableID());
}

}  // namespace host
