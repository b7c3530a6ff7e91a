// `deferro-mail init`: makes the mail home, installs the bundle found beside the program, and
// with an address gives the home its one account. On a home that exists it changes only what it
// is asked to (and the bundle, when the program's differs) and tells each change, old → new.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "app/Exit.h"
#include "app/commands/Commands.h"
#include "host/transport/SmtpSecret.h"
#include "host/transport/Transport.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Objc.h"

namespace app::commands::init {
namespace {

// add() binds these to the options, and check(), update() and run() read them. An empty text means
// that the option was not given, so no option can blank a value the home already has.
std::string address;
// Not constant after parsing: run() makes the secret file's path absolute in place before update()
// or setUpAccount() uses it.
SmtpSettings smtp;

namespace fs = std::filesystem;

// What the home's account says now; empty texts for what it lacks.
struct AccountNow {
  std::string address;
  SmtpSettings smtp;
};

// The defaults must be pointed at this home before standardUserDefaults() is asked. The result is
// nullopt when there is no account list, when it is empty, or when its first entry is not a
// dictionary; later entries are not looked at.
std::optional<AccountNow> accountOf(const MailHome& home) {
  NSUserDefaults::configure(home.root, hostDefaultsDomain);
  // The texts are copied into std::string before the pool drains, so the returned account holds no
  // autoreleased object.
  rt::AutoreleasePool pool;
  NSArray* accounts = NSUserDefaults::standardUserDefaults()->arrayForKey("MailAccounts"_ns);
  auto* settings = accounts && accounts->count() > 0
                       ? rt::dynamicCast<NSDictionary>(accounts->objectAtIndex(0))
                       : nullptr;
  if (!settings) return std::nullopt;
  // A missing key and a value that is not a string both read as an empty text, which shown()
  // prints as "(none)".
  auto text = [settings](const char* key) {
    auto* value = rt::dynamicCast<NSString>(settings->objectForKey(NSString::make(key)));
    return value ? toUTF8(value) : std::string();
  };
  // The inner braces fill SmtpSettings by position, so these keys must stay in the order of its
  // fields. Two swapped keys would still compile and would mix, say, the user with the secret
  // file.
  return AccountNow{text("AccountName"),
                    {text("SMTPURL"), text("SMTPUser"), text("SMTPSecretFile"),
                     text("SMTPSecretEnvironment"), text("SMTPTLS"), text("SMTPCAFile")}};
}

// "0.1.0 (12)" of a bundle, or "no version".
std::string versionOf(const fs::path& bundle) {
  // A plist that is not a dictionary leaves info null, and the tests below carry that through to
  // "no version". One of the two keys alone gives "no version" as well.
  auto* info =
      rt::dynamicCast<NSDictionary>(PropertyList::fromFile(bundle / "Contents/Info.plist"));
  auto* shortVersion =
      info ? rt::dynamicCast<NSString>(info->objectForKey("CFBundleShortVersionString"_ns))
           : nullptr;
  auto* build =
      info ? rt::dynamicCast<NSString>(info->objectForKey("CFBundleVersion"_ns)) : nullptr;
  if (!shortVersion || !build) return "no version";
  return toUTF8(shortVersion) + " (" + toUTF8(build) + ")";
}

// Whether the two folders hold the same files with the same bytes.
bool sameTree(const fs::path& a, const fs::path& b) {
  // The error_code overloads keep a missing folder from throwing. When the home lacks the bundle,
  // the first list stays empty and differs from the program's, so update() installs it.
  std::error_code error;
  std::vector<std::string> inA, inB;
  for (auto it = fs::recursive_directory_iterator(a, error); !error && it != fs::end(it);
       it.increment(error))
    inA.push_back(fs::relative(it->path(), a).string());
  for (auto it = fs::recursive_directory_iterator(b, error); !error && it != fs::end(it);
       it.increment(error))
    inB.push_back(fs::relative(it->path(), b).string());
  if (error) return false;
  // Directory iteration has no set order, so both lists are sorted before they are compared. They
  // hold folders as well as files, by paths relative to each root, so an extra empty folder counts
  // as a difference too.
  std::sort(inA.begin(), inA.end());
  std::sort(inB.begin(), inB.end());
  if (inA != inB) return false;
  // Reached only when the names agree, so each relative path stands for an entry in both trees.
  // Folders have no bytes to compare and are passed over.
  for (const std::string& file : inA)
    if (fs::is_regular_file(a / file) &&
        FileContents::read(a / file) != FileContents::read(b / file))
      return false;
  return true;
}

std::string shown(const std::string& value) {
  return value.empty() ? "(none)" : value;
}

// What a login needs, refused now rather than at the first delivery: a secret, kept where only
// the user can read it, and TLS unless the server is this machine.
host::Outcome<> checkLogin(const SmtpSettings& smtp) {
  // Without a user there is no login to check, and any TLS choice passes; a secret alone is
  // refused, because it would belong to no one.
  if (smtp.user.empty()) {
    if (!smtp.secretFile.empty() || !smtp.secretEnvironment.empty())
      return host::failure("an SMTP secret needs --smtp-user");
    return {};
  }
  if (smtp.url.empty()) return host::failure("--smtp-user needs --smtp");
  if (smtp.secretFile.empty() && smtp.secretEnvironment.empty())
    return host::failure("--smtp-user needs --smtp-secret-file or --smtp-secret-env");
  // An empty tls passes this test: the option was left out, and with a user its default is
  // "required".
  if (smtp.tls == "if-offered")
    return host::failure(
        "--smtp-user needs --smtp-tls required (or none for a loopback server): a login "
        "is never sent where STARTTLS is only tried");
  if (smtp.tls == "none" && !smtp.url.starts_with("smtps://") && !host::isLoopbackServer(smtp.url))
    return host::failure(
        "--smtp-tls none with --smtp-user is only for a loopback server: the "
        "login would cross the network in clear");
  // The file is read only to learn whether it can be used, and the secret is dropped again. A
  // variable's name is taken without a look at its value, which has to be there only when the host
  // delivers.
  if (!smtp.secretFile.empty())
    if (auto secret = host::SmtpSecret::read(smtp.secretFile, ""); !secret) return secret.failed();
  return {};
}

// A home that exists already: only what the options name changes, each change told as
// "what: old → new".
int update(const MailHome& home, const std::string& bundle) {
  std::vector<std::string> changes;
  fs::path installed = fs::path(home.bundles()) / fs::path(bundle).filename();
  if (!sameTree(installed, bundle)) {
    // Has to be read before initializeMailHome() runs, since the installed copy is what gets
    // replaced.
    std::string was = fs::exists(installed) ? versionOf(installed) : "(none)";
    if (auto made = initializeMailHome(home, bundle); !made) return fail(made.reason());
    std::string is = versionOf(installed);
    // Files can differ under one version, and then the line reads "bundle: 0.1.0 (12) → 0.1.0 (12)
    // (the program's copy, whose files differ)".
    changes.push_back("bundle: " + was + " → " + is +
                      (was == is ? " (the program's copy, whose files differ)" : ""));
  }
  std::optional<AccountNow> now = accountOf(home);
  // Starts from the stored account, because setUpAccount() is handed a whole account: what the
  // options leave out must keep its value.
  AccountNow wanted = now.value_or(AccountNow{});
  // Each row pairs the stored text, which the loop may overwrite in wanted, with the option's
  // text.
  const std::pair<const char*, std::pair<std::string*, const std::string*>> fields[] = {
      {"address", {&wanted.address, &address}},
      {"smtp", {&wanted.smtp.url, &smtp.url}},
      {"smtp user", {&wanted.smtp.user, &smtp.user}},
      {"smtp secret file", {&wanted.smtp.secretFile, &smtp.secretFile}},
      {"smtp secret variable", {&wanted.smtp.secretEnvironment, &smtp.secretEnvironment}},
      {"smtp tls", {&wanted.smtp.tls, &smtp.tls}},
      {"smtp ca file", {&wanted.smtp.caFile, &smtp.caFile}},
  };
  bool accountChanges = false;
  for (const auto& [name, values] : fields) {
    auto [current, given] = values;
    // With "required" stored, --smtp-tls none adds the line "smtp tls: required → none". Giving
    // "required" again, or leaving the option out, adds no line and does not set accountChanges.
    if (given->empty() || *given == *current) continue;
    changes.push_back(std::string(name) + ": " + shown(*current) + " → " + *given);
    *current = *given;
    accountChanges = true;
  }
  // The checks judge the merged account, since a user given now may go with a secret stored
  // earlier. The account is written only after they have passed.
  if (accountChanges) {
    if (wanted.address.empty()) return fail("--smtp needs the account's --address", exitUsageError);
    // A secret given one way replaces one given the other.
    if (!smtp.secretFile.empty()) wanted.smtp.secretEnvironment.clear();
    if (!smtp.secretEnvironment.empty()) wanted.smtp.secretFile.clear();
    if (auto usable = checkUsable(wanted.smtp); !usable)
      return fail(usable.reason(), exitUsageError);
    if (auto login = checkLogin(wanted.smtp); !login) return fail(login.reason(), exitUsageError);
    if (auto account = setUpAccount(home, wanted.address, wanted.smtp); !account)
      return fail(account.reason());
  }
  if (changes.empty()) {
    std::cout << "the mail home " << home.root << " is already as asked: nothing changed\n";
    return exitSuccess;
  }
  std::cout << "updated the mail home " << home.root << ":\n";
  for (const std::string& change : changes) std::cout << "  " << change << "\n";
  return exitSuccess;
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "init",
      "make the mail home and install the bundle; on a home that exists, change only what the "
      "options name (and the bundle when the program's copy differs), printing each change as "
      "old → new, or that nothing changed");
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

host::Outcome<> check(const GlobalOptions& options) {
  if (!address.empty() && !isMailAddress(address))
    return host::failure("--address " + address + " is not a mail address");
  // On a home that exists the options change its account, which is checked whole once read.
  if (std::error_code ignored;
      std::filesystem::exists(mailHomeOf(options) + "/Library/Mail", ignored))
    return {};
  // From here on the home is new and the options are the whole account: nothing stored could
  // supply a missing address or secret.
  if (!smtp.url.empty() && address.empty())
    return host::failure("--smtp needs the account's --address");
  if (auto usable = checkUsable(smtp); !usable) return usable;
  return checkLogin(smtp);
}

int run(const MailHome& home, const GlobalOptions&) {
  // The host reads the file later, from wherever it runs.
  if (!smtp.secretFile.empty()) smtp.secretFile = std::filesystem::absolute(smtp.secretFile);
  auto bundle = bundleBesideProgram();
  if (!bundle) return fail(bundle.reason());
  // The same sign of an existing home that check() looks for. The two must agree, because check()
  // leaves the login of such a home to update().
  if (std::error_code ignored; fs::exists(home.root + "/Library/Mail", ignored))
    return update(home, *bundle);
  if (auto made = initializeMailHome(home, *bundle); !made) return fail(made.reason());
  // The home has to exist before it can get an account. Without --address it is made with none,
  // and a later init with --address adds one through update().
  if (!address.empty())
    if (auto account = setUpAccount(home, address, smtp); !account) return fail(account.reason());
  std::cout << "made the mail home " << home.root << " with Deferro installed";
  if (!address.empty()) std::cout << " and an account for " << address;
  if (!smtp.url.empty()) std::cout << " that delivers through " << smtp.url;
  std::cout << "\n";
  return exitSuccess;
}

}  // namespace app::commands::init
