// What waits in a mail home's Outboxes and which message leaves next, as `run` and `status` tell
// it. A message is scheduled by its DeferroDate header; one without leaves at the host's next
// delivery pass.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {
class MailStore;
}

namespace app {

struct WaitingMessage {
  std::string id;  // the stable identifier that list and show use
  std::string subject;
  std::optional<double> leavesAt;      // seconds since 2001; nothing: at the next pass
  std::optional<std::string> failure;  // why its last delivery failed, if it did
};

struct OutboxSummary {
  std::vector<WaitingMessage> waiting;  // oldest first
  // The one that leaves first: the earliest schedule, where a message without one counts as now.
  std::optional<WaitingMessage> next;
};

// The Outboxes of every account of `store`, read as they are; the failures as the home's record
// (`failuresFile`) holds them.
OutboxSummary summarizeOutbox(host::MailStore& store, const std::string& failuresFile);

// The summary once the message `id` has left: without it, and with the next one chosen again.
void dropFromSummary(OutboxSummary& summary, const std::string& id);

// One line for people: "2 messages waiting in the Outbox; the next, "Subject", leaves
// 19 Dec 2026, 10:00 CET (in 3 h 10 min)", or "no message is waiting in the Outbox".
std::string waitingText(const OutboxSummary& summary, double now);

}  // namespace app
