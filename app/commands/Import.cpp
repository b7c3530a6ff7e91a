// `deferro-mail import`: stores an RFC 5322 message in a mailbox. Into the Outbox it queues the
// message, and returns once the delivery pass that the queuing started has finished; with
// --later WHEN (or a Deferro-Later header) it schedules it instead, through the dialog. A text
// that is not a message, or a schedule that does not read, is refused before the host starts,
// and nothing is stored.
#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>

#include "app/Exit.h"
#include "app/MailboxChoices.h"
#include "app/QueuedMessage.h"
#include "app/commands/Commands.h"
#include "platform/foundation/FileContents.h"

namespace app::commands::import {
namespace {

std::string file;
std::string mailbox = mailboxCommandName(host::MailboxKind::outbox);
std::string later;

std::optional<std::string> readInput(const std::string& file) {
  if (file == "-")
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  return FileContents::read(file);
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
  command->add_option(
      "--later", later,
      "schedule it as compose --later does: reopened in a compose window and the dialog answered "
      "with WHEN (in:N(m|h|d), today:HH:MM, tomorrow:HH:MM, workday:HH:MM, at:TIME); a "
      "Deferro-Later: WHEN header in the message does the same");
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  auto bytes = readInput(file);
  if (!bytes) return fail("cannot read " + file, exitUsageError);
  // The parser took only the names of mailboxes.
  QueueRequest request{*bytes, file, *host::mailboxKindNamed(mailbox), later, std::nullopt};
  switch (queueMessage(home, options, std::move(request))) {
    case QueueResult::queued:
      return exitSuccess;
    case QueueResult::usage:
    case QueueResult::data:
      return exitUsageError;
    case QueueResult::cannotStore:
    case QueueResult::tryLater:
      return exitFailure;
  }
  return exitFailure;
}

}  // namespace app::commands::import
