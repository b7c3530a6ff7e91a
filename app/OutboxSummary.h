// What waits in a mail home's Outboxes and which message leaves next, as `run` and `status` tell
// it. A message leaves when the plug-in's gate lets it go (the later of its DeferroDate and Date,
// read as the gate reads them; one without DeferroDate at the host's next delivery pass) and the
// host's delivery policy lets it be tried: a message whose delivery failed for good waits for
// `deferro-mail retry`, one that failed for now for its next try.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/delivery/DeliveryFailures.h"

namespace host {
class MailStore;
struct Message;
}  // namespace host

namespace app {

struct WaitingMessage {
  std::string id;  // the stable identifier that list and show use
  std::string subject;
  std::optional<double> leavesAt;  // seconds since 2001; nothing: at the next pass
  // The host's record of its last failed delivery, if one failed: the reason, kind, tries and
  // next try. Shared, not held in place: few messages have one, and the summary holds every
  // message of the Outbox.
  std::shared_ptr<const host::DeliveryFailure> failureRecord;
  // Whether its last delivery failed.
  bool failed() const { return failureRecord != nullptr; }
  // Failed for good: it leaves only after `deferro-mail retry`, and is never the next.
  bool waitsForRetry() const { return failureRecord && failureRecord->isPermanent(); }
};

struct OutboxSummary {
  std::vector<WaitingMessage> waiting;  // oldest first
  // The one that leaves first: the earliest departure, where a message without one counts as
  // now; none when every message waiting waits for a retry.
  std::optional<WaitingMessage> next;
};

// The Outboxes of every account of `store`, read as they are; the failures as the home's record
// (`failuresFile`) holds them.
OutboxSummary summarizeOutbox(host::MailStore& store, const std::string& failuresFile);

// When the gate lets the message go, in seconds since 2001: the later of its DeferroDate and
// Date where each reads; nothing when it has no DeferroDate or neither reads (the next pass).
std::optional<double> gateDepartureOf(host::Message* message);

// The summary once the message `id` has left: without it, and with the next one chosen again.
void dropFromSummary(OutboxSummary& summary, const std::string& id);

// One line for people: "2 messages waiting in the Outbox; the next, "Subject", leaves
// 19 Dec 2026, 10:00 CET (in 3 h 10 min)", or "no message is waiting in the Outbox".
std::string waitingText(const OutboxSummary& summary, double now);

// What the host does about a failed delivery, after its reason: "failed for good, not tried again
// until deferro-mail retry ID", "retrying, next try at 2 Mar 2026, 09:01 UTC (in 1 min)" or
// "retrying at the next pass".
std::string failureStateText(const host::DeliveryFailure& failure, const std::string& id,
                             double now);

}  // namespace app
