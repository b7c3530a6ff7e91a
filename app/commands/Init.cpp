// `deferro-mail init`: makes the mail home, installs the bundle found beside the program, and
// with an address gives the home its one account.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/Exit.h"
#include "app/commands/Commands.h"

namespace app::commands::init {
namespace {

std::string address;
SmtpSettings smtp;

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand("init", "make the mail home and install the bundle");
  command->add_option("--address", address,
                      "the address of the home's local account, whose Inbox, Outbox, Drafts "
                      "and Sent are maildir folders under Library/Mail/Local");
  command->add_option("--smtp", smtp.url,
                      "deliver through this SMTP server (smtp://host[:port], with STARTTLS "
                      "when the server offers it, or smtps://host[:port]) instead of the "
                      "local drop, the home's Delivered folder");
  command->add_option("--smtp-user", smtp.user, "the user name to authenticate with");
  command->add_option("--smtp-secret-file", smtp.secretFile,
                      "a file (private to you: mode 0600) holding the SMTP secret; the "
                      "secret itself is never stored in the home or written to the log");
  command->add_option("--smtp-secret-env", smtp.secretEnvironment,
                      "the environment variable that holds the SMTP secret when the host "
                      "delivers");
  return command;
}

host::Outcome<> check(const GlobalOptions&) {
  if (!address.empty() && !isMailAddress(address))
    return host::failure("--address " + address + " is not a mail address");
  if (!smtp.url.empty() && address.empty())
    return host::failure("--smtp needs the account's --address");
  return checkUsable(smtp);
}

int run(const MailHome& home, const GlobalOptions&) {
  // The host reads the file later, from wherever it runs.
  if (!smtp.secretFile.empty()) smtp.secretFile = std::filesystem::absolute(smtp.secretFile);
  auto bundle = bundleBesideProgram();
  if (!bundle) return fail(bundle.reason());
  if (auto made = initializeMailHome(home, *bundle); !made) return fail(made.reason());
  if (!address.empty())
    if (auto account = setUpAccount(home, address, smtp); !account) return fail(account.reason());
  std::cout << "made the mail home " << home.root << " with Deferro installed";
  if (!address.empty()) std::cout << " and an account for " << address;
  if (!smtp.url.empty()) std::cout << " that delivers through " << smtp.url;
  std::cout << "\n";
  return exitSuccess;
}

}  // namespace app::commands::init
