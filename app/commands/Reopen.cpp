// `deferro-mail reopen`: a compose window on a stored message, as a person reopens a draft or a
// scheduled one, ended as compose ends its window.
#include <CLI/CLI.hpp>

#include "app/ComposeWindow.h"
#include "app/Exit.h"
#include "app/MessageIds.h"
#include "app/commands/Commands.h"
#include "host/compose/Compose.h"
#include "host/store/MailStore.h"

namespace app::commands::reopen {
namespace {

std::string id;
EndingOptions ending;

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "reopen",
      "open a compose window on a stored message (a draft, or a scheduled one), which keeps "
      "all of it but what the window changes");
  command
      ->add_option(
          "ID", id,
          "the ID that list and import print, or any prefix of it that no other ID begins with")
      ->required();
  addEndingOptions(*command, ending);
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  auto action = actionOf("reopen", ending);
  if (!action) return fail(action.reason(), exitUsageError);
  return inComposeWindow(
      home, options,
      []() -> OpenedEditor {
        auto message = messageNamed(*host::MailStore::shared(), id);
        if (!message) return message.failed();
        return editorOrNone(host::reopenCompose(*message));
      },
      *action);
}

}  // namespace app::commands::reopen
