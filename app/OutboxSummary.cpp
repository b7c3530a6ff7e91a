/*
 * Builds a snapshot of the Outboxes and words it for people. summarizeOutbox combines each
 * message's gate dates with the home's failure record into one departure time, and chooseNext then
 * picks the earliest. The chosen message is held as a copy, so code that changes the waiting list
 * must choose again, as dropFromSummary does. The text functions only read the snapshot and
 * compare it with the `now` they are given.
 */
#include "app/OutboxSummary.h"

#include <algorithm>

#include "app/TimeText.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/store/GateDates.h"
#include "host/store/MailStore.h"
#include "host/store/MessageHeaders.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace app {
namespace {

void chooseNext(OutboxSummary& summary) {
  // A message without a departure ranks as -1e300, ahead of the dated ones, since it can go at the
  // next pass. The comparison below is strict, so of two equal departures the one earlier in the
  // list stays chosen.
  auto leaves = [](const WaitingMessage& one) { return one.leavesAt.value_or(-1e300); };
  summary.next.reset();
  for (const WaitingMessage& waiting : summary.waiting)
    if (!waiting.waitsForRetry() && (!summary.next || leaves(waiting) < leaves(*summary.next)))
      summary.next = waiting;
}

// The gate's departure, and no earlier than the next try of a failed delivery.
std::optional<double> departureOf(host::Message* message, const host::DeliveryFailure* failure) {
  std::optional<double> departure = gateDepartureOf(message);
  // Both holds must have ended, so the later time wins: a gate at 1000 and a next try at 400 give
  // 1000, a next try at 1600 gives 1600. Without a gate date the next try stands alone.
  if (failure && failure->nextTry && (!departure || *failure->nextTry > *departure))
    departure = failure->nextTry;
  return departure;
}

}  // namespace

std::optional<double> gateDepartureOf(host::Message* message) {
  rt::Ref<host::MessageHeaders> headers = message->headerFields();
  std::optional<std::string> schedule = headers->firstValue("DeferroDate");
  // The gate holds back only a message with a schedule, by whichever of the two dates reads.
  if (!schedule) return std::nullopt;
  std::optional<double> departure;
  // A date that does not read is skipped and the other decides alone; if neither reads, the result
  // stays empty, as for a message without a schedule.
  for (const std::optional<std::string>& text : {schedule, headers->firstValue("Date")}) {
    if (!text) continue;
    if (auto since1970 = host::gateMailDateSince1970(*text)) {
      // Shifted from 1970 to 2001, so that it compares with nextTry and `now`.
      double at = *since1970 - Clock::referenceDateFrom1970;
      if (!departure || at > *departure) departure = at;
    }
  }
  return departure;
}

namespace {}  // namespace

OutboxSummary summarizeOutbox(host::MailStore& store, const std::string& failuresFile) {
  rt::AutoreleasePool pool;
  host::DeliveryFailures failures(failuresFile);
  OutboxSummary summary;
  for (const rt::Ref<host::MailAccount>& account : store.accounts()) {
    std::vector<rt::Ref<host::Message>> messages =
        store.messagesIn(account->mailbox(host::MailboxKind::outbox));
    summary.waiting.reserve(summary.waiting.size() + messages.size());
    for (const rt::Ref<host::Message>& message : messages) {
      rt::AutoreleasePool each;  // what the message's readers hand out goes with it
      WaitingMessage waiting;
      waiting.id = message->stableID();
      waiting.subject = toUTF8(message->subject());
      if (std::optional<host::DeliveryFailure> record = failures.failureFor(waiting.id))
        waiting.failureRecord = std::make_shared<const host::DeliveryFailure>(std::move(*record));
      waiting.leavesAt = departureOf(message, waiting.failureRecord.get());
      summary.waiting.push_back(std::move(waiting));
    }
  }
  chooseNext(summary);
  return summary;
}

void dropFromSummary(OutboxSummary& summary, const std::string& id) {
  std::erase_if(summary.waiting, [&](const WaitingMessage& one) { return one.id == id; });
  chooseNext(summary);
}

std::string waitingText(const OutboxSummary& summary, double now) {
  std::size_t count = summary.waiting.size();
  if (count == 0) return "no message is waiting in the Outbox";
  std::string text =
      std::to_string(count) + (count == 1 ? " message" : " messages") + " waiting in the Outbox";
  // Counts only messages that wait for a retry by hand, not those with a next try to come: one
  // such among three gives ", 1 failed", two of two ", all failed".
  std::size_t failed = static_cast<std::size_t>(
      std::count_if(summary.waiting.begin(), summary.waiting.end(),
                    [](const WaitingMessage& one) { return one.waitsForRetry(); }));
  if (failed > 0)
    text += failed == count ? (count == 1 ? ", failed" : ", all failed")
                            : ", " + std::to_string(failed) + " failed";
  if (!summary.next) return text + "; nothing leaves until deferro-mail retry ID asks for it";
  const WaitingMessage& next = *summary.next;
  text += "; the next, \"" + next.subject + "\", ";
  bool retrying = next.failureRecord && next.failureRecord->nextTry;
  if (!next.leavesAt || *next.leavesAt <= now)
    return text + (retrying ? "is tried again" : "leaves") + " at the host's next delivery pass";
  // leavesAt is the later of gate and next try, so a next try that reaches it is what decides, and
  // the line speaks of a retry. With the gate at 1000 and the next try at 400 the message
  // "leaves".
  return text +
         (retrying && *next.failureRecord->nextTry >= *next.leavesAt ? "is tried again "
                                                                     : "leaves ") +
         localTimeText(*next.leavesAt) + " (" + untilText(*next.leavesAt - now) + ")";
}

std::string failureStateText(const host::DeliveryFailure& failure, const std::string& id,
                             double now) {
  if (!failure.nextTry) return "failed for good, not tried again until deferro-mail retry " + id;
  if (*failure.nextTry <= now) return "retrying at the next pass";
  return "retrying, next try at " + localTimeText(*failure.nextTry) + " (" +
         untilText(*failure.nextTry - now) + ")";
}

}  // namespace app
