#include "host/delivery/OutboxDelivery.h"

#include <unistd.h>

#include <optional>
#include <set>

#include "host/classes/HostClass.h"
#include "host/classes/HostProfile.h"
#include "host/classes/MailSelectors.h"
#include "host/delivery/AcceptanceJournal.h"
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
#include "host/transport/Sha256.h"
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

// What a pass that stops at `message` tells: the reason that the failed-delivery handler kept
// for it, when the host's handler ran (a plug-in may keep a message that merely waits from it).
std::optional<DeliveryState::Failure> recordedFailure(DeliveryHome& delivering, Message* message,
                                                      std::uint64_t recordedBefore) {
  if (delivering.failures.recordings() == recordedBefore) return std::nullopt;
  std::optional<std::string> reason = delivering.failures.reasonFor(message->stableID());
  if (!reason) return std::nullopt;
  return DeliveryState::Failure{Clock::now(), message->stableID(), toUTF8(message->subject()),
                                *reason};
}

// The error of a message that was delivered but could not be filed: not a result of the
// delivery selector, which knows nothing of Sent, and none of its codes, so that the failure
// records count it as a failure that a later pass may get past (each pass files again what the
// journal holds).
constexpr int notFiledIntoSent = 3;
static_assert(notFiledIntoSent != deliveryFailed && notFiledIntoSent != deliveryFailedPermanently);

// Files a message that its transport accepted into the Sent mailbox of `account`; when that
// fails, the failed-delivery handler is told, as for a failed delivery, so that the run, status,
// list and show say it. `journaled`: whether the journal holds the acceptance, so that no pass
// sends the message again.
std::optional<DeliveryState::Failure> fileAccepted(DeliveryHome& delivering, MailStore& store,
                                                   AcceptanceJournal& journal, MailAccount* account,
                                                   Message* message, const Outcome<>& journaled) {
  std::string name = message->stableID();
  if (!journaled)
    NSLog(
        "Delivery queue: %s was delivered, but the journal of accepted messages cannot say "
        "so: %s",
        name.c_str(), journaled.reason().c_str());
  Outcome<> moved = store.moveMessage(message, account->mailbox(MailboxKind::sent));
  if (!moved) {
    std::string reason = "accepted by the server but not filed into Sent: " + moved.reason() +
                         (journaled ? "; it will not be sent again"
                                    : "; it may be sent again, as the journal of accepted "
                                      "messages cannot be written either");
    NSLog("Delivery queue: %s %s", name.c_str(), reason.c_str());
    std::uint64_t recorded = delivering.failures.recordings();
    auto details = NSDictionary::make({{NSLocalizedDescriptionKey(), NSString::make(reason)}});
    handOnFailure(delivering.profile, message,
                  NSError::make("DeliveryQueue"_ns, notFiledIntoSent, details));
    return recordedFailure(delivering, message, recorded);
  }
  // A name taken in Sent gives the message a fresh one there; its records are by the old one.
  journal.recordFiled(name);
  delivering.failures.clear(name);
  NSLog("Delivery queue: delivered %@", message->messageID());
  tellDelivery(DeliveryEvent::Kind::delivered, message);
  return std::nullopt;
}

// The first step of a pass: files each message that the journal says was accepted and that is
// still in an Outbox as it was then; an entry whose message has gone or changed is dropped.
// Then the journal is written anew with what is still open.
std::optional<DeliveryState::Failure> fileAcceptedMessages(DeliveryHome& delivering,
                                                           MailStore& store,
                                                           AcceptanceJournal& journal) {
  std::optional<DeliveryState::Failure> lastFailure;
  for (const AcceptanceJournal::Entry& entry : journal.open()) {
    rt::AutoreleasePool pool;
    rt::Ref<Message> message = store.messageWithID(entry.name);
    Mailbox* mailbox = message ? message->mailbox() : nullptr;
    std::optional<std::string> bytes =
        mailbox && mailbox->kind() == MailboxKind::outbox ? message->rawBytes() : std::nullopt;
    if (!bytes || toUTF8(message->messageID()) != entry.messageID ||
        sha256Hex(*bytes) != entry.digest) {
      journal.forget(entry.name);
      continue;
    }
    NSLog("Delivery queue: %s was accepted before; it is filed, not sent again",
          entry.name.c_str());
    if (auto failed = fileAccepted(delivering, store, journal, mailbox->account(), message, {}))
      lastFailure = std::move(failed);
  }
  if (Outcome<> written = journal.compact(); !written)
    NSLog("Delivery queue: the journal of accepted messages cannot be written anew: %s",
          written.reason().c_str());
  return lastFailure;
}

// Offers the message to delivery; a failure that the host's handler recorded (a plug-in may keep
// a message that merely waits from it) is the answer. A message that the journal holds was
// delivered already: the pass's first step has filed it or said why it cannot.
std::optional<DeliveryState::Failure> deliverOne(DeliveryQueue* queue, DeliveryHome& delivering,
                                                 MailStore& store, AcceptanceJournal& journal,
                                                 MailAccount* account, Message* message) {
  if (journal.find(message->stableID())) return std::nullopt;
  id accountUsed = nullptr;
  // From a delivery that no pass asked for.
  (void)takeDeliveryProblem(message);
  (void)takeDeliveredDigest(message);
  int result = sel::performDeliveryOfMessage_accountUsed(queue, message, &accountUsed);
  if (result != deliverySucceeded) {
    std::uint64_t recorded = delivering.failures.recordings();
    handOnFailure(delivering.profile, message, errorFor(result, takeDeliveryProblem(message)));
    return recordedFailure(delivering, message, recorded);
  }
  // What was accepted, for the journal to know the message by: the bytes the host's delivery
  // handed over, or, where something answered the selector in its place, the file as it is.
  std::optional<std::string> digest = takeDeliveredDigest(message);
  if (!digest) {
    std::optional<std::string> bytes = message->rawBytes();
    digest = bytes ? sha256Hex(*bytes) : std::string();
  }
  DeliveryStep step;
  Outcome<> journaled = journal.recordAccepted(
      {message->stableID(), toUTF8(message->messageID()), std::move(*digest)});
  return fileAccepted(delivering, store, journal, account, message, journaled);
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
  AcceptanceJournal journal(acceptanceJournalPath(delivering->home));
  std::optional<DeliveryState::Failure> lastFailure =
      fileAcceptedMessages(*delivering, *store, journal);
  // The messages still queued that have a record: few, where the Outbox may hold many.
  std::set<std::string> queued;
  for (MailAccount* account : store->accounts()) {
    for (const rt::Ref<Message>& message :
         store->messagesIn(account->mailbox(MailboxKind::outbox))) {
      std::string id = message->stableID();
      // A permanent refusal waits for a retry, a temporary one for its next try; the gate's
      // holding back is no failure and leaves no record, so a scheduled message is always offered.
      if (!delivering->failures.isDue(id, Clock::now())) {
        queued.insert(id);
        continue;
      }
      if (queue->isStopping()) break;
      rt::AutoreleasePool pool;
      if (auto failed = deliverOne(queue, *delivering, *store, journal, account, message))
        lastFailure = std::move(failed);
      if (delivering->failures.hasRecord(id)) queued.insert(id);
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
