// `deferro-mail init`: makes the mail home, installs the bundle found beside the program, and
// with an address gives the home its one account.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/Exit.h"
#include "app/commands/Commands.h"
#include "host/transport/SmtpSecret.h"
#include "host/transport/Transport.h"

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
  command
      ->add_option("--smtp-tls", smtp.tls,
                   "STARTTLS on an smtp:// URL: required (the default with --smtp-user: no "
                   "TLS, no login, and the delivery fails saying so), if-offered (the default "
                   "without a user) or none (with a user only for a loopback server)")
      ->check(CLI::IsMember({"required", "if-offered", "none"}));
  command->add_option("--smtp-ca-file", smtp.caFile,
                      "a PEM file of the certificates to trust instead of the system's, for a "
                      "server with a private certificate");
  return command;
}

namespace {

// What a login needs, refused now rather than at the first delivery: a secret, kept where only
// the user can read it, and TLS unless the server is this machine.
host::Outcome<> checkLogin() {
  if (smtp.user.empty()) {
    if (!smtp.secretFile.empty() || !smtp.secretEnvironment.empty())
      return host::failure("an SMTP secret needs --smtp-user");
    return {};
  }
  if (smtp.url.empty()) return host::failure("--smtp-user needs --smtp");
  if (smtp.secretFile.empty() && smtp.secretEnvironment.empty())
    return host::failure("--smtp-user needs --smtp-secret-file or --smtp-secret-env");
  if (smtp.tls == "if-offered")
    return host::failure(
        "--smtp-user needs --smtp-tls required (or none for a loopback server): a login "
        "is never sent where STARTTLS is only tried");
  if (smtp.tls == "none" && !smtp.url.starts_with("smtps://") && !host::isLoopbackServer(smtp.url))
    return host::failure(
        "--smtp-tls none with --smtp-user is only for a loopback server: the "
        "login would cross the network in clear");
  if (!smtp.secretFile.empty())
    if (auto secret = host::SmtpSecret::read(smtp.secretFile, ""); !secret) return secret.failed();
  return {};
}

}  // namespace

host::Outcome<> check(const GlobalOptions&) {
  if (!address.empty() && !isMailAddress(address))
    return host::failure("--address " + address + " is not a mail address");
  if (!smtp.url.empty() && address.empty())
    return host::failure("--smtp needs the account's --address");
  if (auto usable = checkUsable(smtp); !usable) return usable;
  return checkLogin();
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
