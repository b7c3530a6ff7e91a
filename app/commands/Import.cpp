// `deferro-mail import`: stores an RFC 5322 message in a mailbox. Into the Outbox it queues the
// message, and returns once the delivery pass that the queuing started has finished. A text
// that is not a message is refused before the host starts, and nothing is stored.
#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>

#include "app/Exit.h"
#include "app/HostSession.h"
#include "app/MailboxChoices.h"
#include "app/commands/Commands.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/store/MailStore.h"
#include "host/store/MessageParsing.h"
#include "host/viewer/MessageList.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace app::commands::import {
namespace {

std::string file;
std::string mailbox = mailboxCommandName(host::MailboxKind::outbox);

std::optional<std::string> readInput(const std::string& file) {
  if (file == "-")
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  return FileContents::read(file);
}

// Stores the message on the host started for it, and waits for its delivery into the Outbox;
// the host has stopped when this returns.
host::Outcome<> store(const MailHome& home, const GlobalOptions& options, const std::string& bytes,
                      host::MailboxKind kind) {
  auto session = startHostOn(home, options);
  if (!session) return session.failed();
  rt::AutoreleasePool pool;
  host::Outcome<rt::Ref<host::Message>> stored =
      host::MailStore::shared()->importMessage(bytes, kind);
  if (!stored) return host::failure("cannot store the message: " + stored.reason());
  std::string id = (*stored)->stableID();
  std::cout << "imported " << id << " into " << mailbox << "\n";
  if (kind == host::MailboxKind::outbox) {
    host::DeliveryQueue* queue = host::DeliveryQueue::shared();
    queue->waitForPass(queue->requestPass());
    rt::Ref<host::Message> message = host::MailStore::shared()->messageWithID(id);
    host::Mailbox* now = message ? message->mailbox() : nullptr;
    if (now && now->kind() == host::MailboxKind::sent)
      std::cout << "delivered: it is in Sent now\n";
    else if (auto reason = host::deliveryFailureOf(message))
      std::cout << "not delivered, it stays in the Outbox: " << *reason << "\n";
    else
      std::cout << "waiting in the Outbox: " << toUTF8(host::listDateColumn(message).text) << "\n";
    if (now && now->kind() == host::MailboxKind::outbox)
      if (auto sender = runningHostSendsIt(home)) std::cout << *sender << "\n";
  }
  return {};
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "import",
      "store an RFC 5322 message; into the Outbox (the default) it is queued, and the command "
      "returns once the delivery pass that queuing starts has finished");
  command->add_option("FILE", file, "the message file, or - for standard input")->required();
  command->add_option("--mailbox", mailbox, "outbox, inbox, drafts or sent")
      ->check(CLI::IsMember(mailboxChoices({host::MailboxKind::outbox, host::MailboxKind::inbox,
                                            host::MailboxKind::drafts, host::MailboxKind::sent})));
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  auto bytes = readInput(file);
  if (!bytes) return fail("cannot read " + file, exitUsageError);
  host::MessageReading reading = host::readMessage(*bytes);
  if (!reading)
    return fail(file + " is not an RFC 5322 message: " + reading.reason(), exitUsageError);
  // The parser took only the names of mailboxes.
  return exitStatusOf(store(home, options, *bytes, *host::mailboxKindNamed(mailbox)));
}

}  // namespace app::commands::import
