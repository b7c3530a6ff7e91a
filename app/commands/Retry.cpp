// `deferro-mail retry ID`: a message whose delivery failed goes at the next delivery pass, with no
// wait for its next try and past a refusal that was taken as final. Exit 1 for an ID that names
// no message of the Outbox, or one whose delivery has not failed.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Exit.h"
#include "app/HostSession.h"
#include "app/MessageIds.h"
#include "app/MessageJson.h"
#include "app/commands/Commands.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/delivery/DeliveryHome.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/delivery/HomeLock.h"
#include "host/store/MailStore.h"
#include "host/store/Mailbox.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace app::commands::retry {
namespace {

std::string id;

// Marks the failure as due now, under the home's delivery lock: a pass of another process reads
// the record when it starts and writes it whole, so a change made beside it would be lost.
host::Outcome<> askForRetry(const MailHome& home, host::DeliveryHome& delivering) {
  host::HomeLock& lock = host::HomeLock::of(home.root);
  if (!lock.lockDelivery())
    return host::failure("the home's delivery lock " + lock.path() + " cannot be taken");
  delivering.failures.reload();
  bool asked = delivering.failures.askRetry(id, Clock::now());
  lock.unlockDelivery();
  if (!asked) return host::failure("the delivery of " + id + " has not failed; it needs no retry");
  return {};
}

host::Outcome<> retry(const MailHome& home, const GlobalOptions& options) {
  auto session = startHostOn(home, options);
  if (!session) return session.failed();
  rt::AutoreleasePool pool;
  auto named = messageNamed(*host::MailStore::shared(), id);
  if (!named) return named.failed();
  rt::Ref<host::Message> message = *named;
  id = message->stableID();
  if (!message->mailbox()) return host::failure("no message has the ID " + id);
  if (message->mailbox()->kind() != host::MailboxKind::outbox)
    return host::failure(id + " is not in the Outbox; only a message waiting there is retried");
  host::DeliveryHome* delivering = host::deliveryHome();
  if (!delivering) return host::failure("the host does not deliver from " + home.root);
  if (auto asked = askForRetry(home, *delivering); !asked) return asked;
  std::cout << "retry: " << id << " \"" << toUTF8(message->subject())
            << "\" goes at the next delivery pass\n";
  if (auto sender = runningHostSendsIt(home)) {
    std::cout << *sender << "\n";
    return {};
  }
  host::DeliveryQueue* queue = host::DeliveryQueue::shared();
  queue->waitForPass(queue->requestPass());
  host::Mailbox* now = message->mailbox();
  if (now && now->kind() == host::MailboxKind::sent)
    std::cout << "delivered: it is in Sent now\n";
  else if (auto failure = deliveryFailureText(message))
    std::cout << "not delivered, it stays in the Outbox: " << *failure << "\n";
  return {};
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "retry",
      "deliver a message whose delivery failed at the next delivery pass: one the server "
      "refused for good (a 5xx answer, bad credentials), which is not tried again otherwise, or "
      "one that failed for now and waits for its next try. Without a running host the pass is "
      "this command's, and it tells where the message went; with one, that host's next pass "
      "sends it. Exit 1 for an ID of no Outbox message, or one whose delivery has not failed");
  command
      ->add_option("ID", id,
                   "the ID that list and status print, or any prefix of it that no other ID "
                   "begins with")
      ->required();
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  if (auto openable = mayOpen(home); !openable) return fail(openable.reason());
  return exitStatusOf(retry(home, options));
}

}  // namespace app::commands::retry
