// `deferro-mail reschedule`: a new time for a queued message (or a draft), chosen as a person
// chooses it: the message reopened in a compose window and the schedule dialog answered with
// WHEN, as `reopen ID --later WHEN` does. The message keeps its ID.
#include <CLI/CLI.hpp>

#include "app/ComposeWindow.h"
#include "app/Exit.h"
#include "app/MessageIds.h"
#include "app/MessageJson.h"
#include "app/commands/Commands.h"
#include "host/compose/Compose.h"
#include "host/store/MailStore.h"

namespace app::commands::reschedule {
namespace {

std::string id, when;

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "reschedule",
      "give a message that waits in the Outbox (or a draft) a new time through the schedule "
      "dialog, as reopen ID --later WHEN does; it keeps its ID");
  command
      ->add_option("ID", id,
                   "the ID that list prints, or any prefix of it that no other ID "
                   "begins with")
      ->required();
  command
      ->add_option("WHEN", when,
                   "in:N(m|h|d), today:HH:MM, tomorrow:HH:MM, workday:HH:MM, at:TIME (ISO "
                   "8601 with offset), or cancel to leave the dialog as it was")
      ->required();
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  auto answer = readWhen(when);
  if (!answer) return fail(answer.reason(), exitUsageError);
  return inComposeWindow(
      home, options,
      []() -> OpenedEditor {
        auto message = messageNamed(*host::MailStore::shared(), id);
        if (!message) return message.failed();
        host::MailboxKind kind = (*message)->mailbox()->kind();
        if (kind != host::MailboxKind::outbox && kind != host::MailboxKind::drafts)
          return host::failure((*message)->stableID() + " is in " + mailboxNameOf(*message) +
                               ", not waiting in the Outbox or in Drafts; there is nothing to "
                               "reschedule");
        return editorOrNone(host::reopenCompose(*message));
      },
      ScheduleLater{*answer});
}

}  // namespace app::commands::reschedule
