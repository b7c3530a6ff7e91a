#include "app/OutboxSummary.h"

#include "app/TimeText.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/store/MailStore.h"
#include "host/store/MessageHeaders.h"
#include "host/store/MessageParsing.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace app {
namespace {

void chooseNext(OutboxSummary& summary) {
  auto leaves = [](const WaitingMessage& one) { return one.leavesAt.value_or(-1e300); };
  summary.next.reset();
  for (const WaitingMessage& waiting : summary.waiting)
    if (!summary.next || leaves(waiting) < leaves(*summary.next)) summary.next = waiting;
}

}  // namespace

OutboxSummary summarizeOutbox(host::MailStore& store, const std::string& failuresFile) {
  rt::AutoreleasePool pool;
  host::DeliveryFailures failures(failuresFile);
  OutboxSummary summary;
  for (const rt::Ref<host::MailAccount>& account : store.accounts()) {
    for (const rt::Ref<host::Message>& message :
         store.messagesIn(account->mailbox(host::MailboxKind::outbox))) {
      WaitingMessage waiting{message->stableID(), toUTF8(message->subject()), std::nullopt,
                             failures.reasonFor(message->stableID())};
      if (auto schedule = message->headerFields()->firstValue("DeferroDate"))
        if (auto since1970 = host::headerDateSince1970(*schedule))
          waiting.leavesAt = *since1970 - Clock::referenceDateFrom1970;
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
  std::string text = std::to_string(count) + (count == 1 ? " message" : " messages") +
                     " waiting in the Outbox; the next, \"" + summary.next->subject + "\", ";
  if (!summary.next->leavesAt || *summary.next->leavesAt <= now)
    return text + "leaves at the host's next delivery pass";
  return text + "leaves " + localTimeText(*summary.next->leavesAt) + " (" +
         untilText(*summary.next->leavesAt - now) + ")";
}

}  // namespace app
