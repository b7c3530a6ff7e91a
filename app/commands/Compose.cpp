// `deferro-mail compose`: a new compose window, filled in and ended as a person ends it: sent,
// scheduled through the dialog, or saved as a draft.
#include "host/compose/Compose.h"

#include <CLI/CLI.hpp>

#include "app/ComposeWindow.h"
#include "app/Exit.h"
#include "app/commands/Commands.h"
#include "platform/foundation/FileContents.h"

namespace app::commands::compose {
namespace {

std::string to, subject, body, bodyFile;
EndingOptions ending;

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "compose", "open a new compose window, fill it in and send it, schedule it or save it");
  command->add_option("--to", to, "the recipient")->required();
  command->add_option("--subject", subject, "the subject")->required();
  auto* bodyOption = command->add_option("--body", body, "the text");
  command->add_option("--body-file", bodyFile, "a file holding the text")->excludes(bodyOption);
  addEndingOptions(*command, ending);
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  auto action = actionOf("compose", ending);
  if (!action) return fail(action.reason(), exitUsageError);
  if (!bodyFile.empty()) {
    auto text = FileContents::read(bodyFile);
    if (!text) return fail("cannot read " + bodyFile, exitUsageError);
    body = *text;
  }
  return inComposeWindow(
      home, options,
      [] {
        return editorOrNone(host::openCompose({to, "", subject, body}));
      },
      *action);
}

}  // namespace app::commands::compose
