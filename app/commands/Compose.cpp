// `deferro-mail compose`: a new compose window, filled in through its controls and ended as a
// person ends it: sent, scheduled through the dialog, or saved as a draft.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <iterator>

#include "app/ComposeWindow.h"
#include "app/Exit.h"
#include "app/commands/Commands.h"
#include "platform/foundation/FileContents.h"

namespace app::commands::compose {
namespace {

// The parser writes into these three through the references that add binds, and run reads them
// afterwards. They must therefore outlive add, which is why they are not locals.
ComposeInput input;
std::string bodyFile;
EndingOptions ending;

// What a file option names must be readable now: a usage error, before the host starts.
host::Outcome<> readable(const std::string& path) {
  // With an error code, a missing path yields false instead of an exception. A folder is refused
  // here too, since it is not a regular file.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return host::failure("cannot read " + path + ": no such file");
  if (!FileContents::read(path)) return host::failure("cannot read " + path);
  return {};
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "compose", "open a new compose window, fill it in and send it, schedule it or save it");
  command
      ->add_option("--to", input.to,
                   "a recipient; repeat it, or separate several with commas, as in the To field")
      ->required();
  command->add_option("--cc", input.cc, "a recipient of a copy (repeatable)");
  command->add_option("--bcc", input.bcc,
                      "a recipient of a blind copy (repeatable); shows the Bcc field");
  command->add_option("--from", input.from,
                      "the sender: one of the home's account addresses (default: the first)");
  command->add_option("--subject", input.subject, "the subject")->required();
  // The pointer is kept so that --body-file can exclude this option; the parser then refuses the
  // two together.
  auto* bodyOption = command->add_option("--body", input.body, "the text");
  command->add_option("--body-file", bodyFile, "a file holding the text; - for standard input")
      ->excludes(bodyOption);
  command->add_option("--attach", input.attachments,
                      "attach a file (repeatable); its type is read from its contents, and the "
                      "message becomes multipart/mixed");
  addEndingOptions(*command, ending);
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  // The ending options are checked before the text is read, so a wrong combination is reported
  // without first waiting for standard input to end.
  auto action = actionOf("compose", ending);
  if (!action) return fail(action.reason(), exitUsageError);
  // A lone dash reads standard input to its end. With neither body option given, both branches are
  // skipped and the body stays empty.
  if (bodyFile == "-") {
    input.body.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else if (!bodyFile.empty()) {
    auto text = FileContents::read(bodyFile);
    if (!text) return fail("cannot read " + bodyFile, exitUsageError);
    input.body = *text;
  }
  // The first unreadable attachment ends the command before any window opens.
  for (const std::string& path : input.attachments)
    if (auto ok = readable(path); !ok) return fail(ok.reason(), exitUsageError);
  // The lambda needs no capture because input has static storage.
  return inComposeWindow(
      home, options, [] { return openFilledCompose(input); }, *action);
}

}  // namespace app::commands::compose
