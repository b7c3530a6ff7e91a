// deferro-mail: starts the mail host on a mail home, loads the installed bundle, does one thing
// and quits, as a person who opens the mail client, does one thing and closes it.
//
// The commands are a table: each adds its subcommand to the parser and runs it, from its own
// file in app/commands/. Here are the global options, which every command shares, and the
// dispatch.
#include <sysexits.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Exit.h"
#include "app/MailHome.h"
#include "app/Options.h"
#include "app/commands/Commands.h"
#include "platform/appkit/NSWorkspace.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SystemLog.h"

namespace {

namespace commands = app::commands;

// In the order the help lists them.
constexpr app::Command commandTable[] = {
    {commands::init::add, commands::init::check, commands::init::run},
    {commands::run::add, commands::run::check, commands::run::run},
    {commands::status::add, nullptr, commands::status::run},
    {commands::import::add, nullptr, commands::import::run},
    {commands::sendmail::add, nullptr, commands::sendmail::run},
    {commands::retry::add, nullptr, commands::retry::run},
    {commands::list::add, commands::list::check, commands::list::run},
    {commands::show::add, nullptr, commands::show::run},
    {commands::compose::add, nullptr, commands::compose::run},
    {commands::reopen::add, nullptr, commands::reopen::run},
    {commands::reschedule::add, nullptr, commands::reschedule::run},
    {commands::cancel::add, nullptr, commands::cancel::run},
    {commands::inspect::add, nullptr, commands::inspect::run},
    {commands::screenshot::add, nullptr, commands::screenshot::run},
    {commands::demo::add, nullptr, commands::demo::run},
};

// "deferro-mail 0.1.0", then the bundle that init installs and where it is.
std::string versionText() {
  // DEFERRO_VERSION has to be a string literal, since it is joined to its neighbours by the
  // compiler.
  std::string text = "deferro-mail " DEFERRO_VERSION "\n";
  auto bundle = app::bundleBesideProgram();
  // A bundle that cannot be found does not make --version fail: the program's own version still
  // comes first, and the reason stands where the bundle's version would.
  if (!bundle) return text + "Deferro.mailbundle: " + bundle.reason();
  // Every step from here can give null (no dictionary, no such key, a value that is not a string),
  // so each lookup tests info first and the two strings are tested together afterwards.
  auto* info =
      rt::dynamicCast<NSDictionary>(PropertyList::fromFile(*bundle + "/Contents/Info.plist"));
  auto* shortVersion =
      info ? rt::dynamicCast<NSString>(info->objectForKey("CFBundleShortVersionString"_ns))
           : nullptr;
  auto* build =
      info ? rt::dynamicCast<NSString>(info->objectForKey("CFBundleVersion"_ns)) : nullptr;
  // Both values are needed: with only one of them the text says "no version" and gives the path,
  // rather than showing half a version.
  if (!shortVersion || !build) return text + "Deferro.mailbundle at " + *bundle + ": no version";
  return text + "Deferro.mailbundle " + toUTF8(shortVersion) + " (" + toUTF8(build) + ") at " +
         *bundle;
}

}  // namespace

// The order matters: the argument list is rewritten for the sendmail name, options and subcommands
// are registered, sendmail's own arguments are cut off, and only then does the parser run. After
// it come the command's check, the global options, the mail home and the command itself, whose
// result is the exit status. Each step that fails returns before the next one begins, so a usage
// error never reaches a MailHome.
int main(int argc, char** argv) {
  // Run as `sendmail` (a link or a copy), the program is `deferro-mail sendmail`, on the home
  // of $DEFERRO_HOME or the default one, so that mail programs can hand it their messages.
  std::vector<char*> arguments(argv, argv + argc);
  // With argc 0 there is no name in argv[0], only a null pointer, from which a string_view must
  // not be built; the empty name then matches nothing.
  std::string_view calledAs = argc > 0 ? argv[0] : "";
  // Only the last path component counts: "/usr/sbin/sendmail" becomes "sendmail", while a name
  // without a slash stays as it is.
  if (auto slash = calledAs.rfind('/'); slash != std::string_view::npos)
    calledAs.remove_prefix(slash + 1);
  // A writable array, because the argument list holds char* as argv does, and a string literal
  // does not convert to that.
  static char sendmailCommand[] = "sendmail";
  // The word goes in after the program name, so {"sendmail", "-t"} becomes {"sendmail",
  // "sendmail", "-t"} and the scan below meets the command at index 1. A match means that argc was
  // at least 1, so begin() + 1 is a valid place.
  if (calledAs == "sendmail") arguments.insert(arguments.begin() + 1, sendmailCommand);
  // The log goes to its file; nothing in the program reads it back.
  SystemLog::shared().setKeepsLines(false);
  // The name given last is fixed, so the help says deferro-mail however the program was called;
  // without it the parser would take the name from argv[0].
  CLI::App cli{
      "deferro-mail starts the reference mail host on a mail home with the Deferro bundle "
      "installed, does one thing and quits; run keeps it running, so that scheduled messages "
      "leave when they are due, and status looks at a home without starting it. One host runs "
      "on a home at a time; the other commands work beside it and leave what they queue to "
      "it.\n\nThe host writes its log to "
      "Library/Logs/Mail.log of the mail home; --verbose also prints it on standard error. "
      "Exit status: 0 on success, 2 on a usage error (one line names the problem and nothing "
      "is written), 1 on any other failure; sendmail exits with sendmail's own statuses instead "
      "(deferro-mail sendmail --help lists them). Run under the name sendmail (a link or a "
      "copy), the program is deferro-mail sendmail on the home of $DEFERRO_HOME.\n\n"
      "Alerts: at every start the plug-in may offer one of its maker's other plug-ins (after 5 s) "
      "and asks Mail Plugin Manager for an update (after 10 s), showing an alert when the "
      "manager is missing. When standard input is a terminal you answer each alert there: a "
      "button by its number, then whether to tick its \"Do not show this message again\" box. "
      "While an alert waits for the answer the host goes on (it makes the queue pass every 20 "
      "seconds itself, so due messages still leave), and run shows the alert and its question "
      "above its status line. Otherwise --alert-answer and --alert-suppress answer them, and "
      "without those the "
      "alternate button ends them. Every alert is echoed on standard error with its texts and "
      "the answer.\n\n"
      "Scheduling: a message is scheduled by its headers, Date and DeferroDate both set to the "
      "time it is to leave in the mail date form (Mon, 2 Mar 2026 09:05:00 +0100). Imported into "
      "the Outbox it waits there while that time lies more than 5 seconds ahead; the plug-in "
      "makes the queue pass every 20 seconds, and the first pass after the time lets it go. list "
      "and show show it with its clock-face label meanwhile. Delivery goes to the home's "
      "Delivered folder, or through the SMTP server given to init --smtp.\n\n"
      "Failed deliveries: a message that the server refuses for good (a 5xx answer such as 550 "
      "or 554, bad credentials 535) stays in the Outbox and is not tried again until retry ID; "
      "one that fails for now (a 4xx answer, no connection, a timeout, a full disk) is tried "
      "again after 1 minute, then 2, 4, ... up to 1 hour. list, show, status and run show the "
      "server's reply and when the next try is.\n\n"
      "The schedule dialog: compose and reopen --later WHEN choose Message > Deferro "
      "(Shift-Option-Command-D) and answer the dialog on its controls as a person would: "
      "in:N(m|h|d) picks \"After a while\", the count and the unit; today:HH:MM, tomorrow:HH:MM "
      "and workday:HH:MM pick \"On a chosen day\", the day and the time of day; at:TIME picks "
      "\"At an exact time\" and the date; cancel presses Cancel. The dialog keeps these choices "
      "for its next use. import --later and sendmail --later (or a header Deferro-Later: WHEN in "
      "the message) schedule a message that comes whole the same way: it is reopened in a "
      "compose window and the dialog answered. A WHEN that names a time already past is "
      "refused. Send on a message that is already scheduled asks whether to keep the "
      "schedule (--keep), send at once (--now) or do nothing (--cancel). A window that cannot send "
      "(no valid recipient) cannot schedule either: the program says so and exits 1.\n\n"
      "Addresses that the plug-in opens (a product page, the download page) are written to the "
      "log; they reach your browser only with --open-urls or DEFERRO_OPEN_URLS=1. With "
      "DEFERRO_OFFLINE=1 nothing is fetched from the network (the offer then shows no icon).",
      "deferro-mail"};
  // The parser keeps references to these fields and writes them during parse, so options must live
  // as long as cli does. A field whose option is not given keeps its default.
  app::GlobalOptions options;
  cli.add_option("--home", options.home,
                 "the mail home (default: $DEFERRO_HOME, else ~/.deferro-mail when it exists, "
                 "else $XDG_DATA_HOME/deferro-mail, else ~/.local/share/deferro-mail)");
  cli.add_option("--host-version", options.hostVersion,
                 "act as host release 10.N (default 11; 5 to 13 accepted)");
  cli.add_option("--now", options.now,
                 "a virtual clock starting at TIME (ISO 8601 with offset, such as "
                 "2026-03-02T09:00:00+01:00); default: the real clock");
  cli.add_option("--clock", options.clock,
                 "for tests and rehearsals: a virtual clock that several processes share, read "
                 "from FILE, a clock file that only its writer moves (docs/foundation-time.md); "
                 "runs wait for it as for the real clock; not with --now")
      ->type_name("FILE");
  cli.add_option("--tz", options.zone, "default time zone (IANA name)");
  cli.add_option("--locale", options.locale, "user locale (such as de_DE)");
  cli.add_option("--lang", options.languages, "preferred languages, most preferred first (de,en)");
  // Any other word is a parse error, so it ends in the ParseError handler below with the usage
  // status.
  cli.add_option("--alert-answer", options.alertAnswer,
                 "how alerts are answered when standard input is not a terminal")
      ->check(CLI::IsMember({"default", "alternate"}));
  cli.add_flag("--alert-suppress", options.alertSuppress,
               "tick the suppression box of alerts that have one");
  cli.add_flag("--verbose", options.verbose, "mirror the host's log to standard error");
  // Kept outside GlobalOptions because it is joined with DEFERRO_OPEN_URLS after parsing.
  bool openURLs = false;
  cli.add_flag("--open-urls", openURLs,
               "hand addresses the plug-in opens to the desktop's opener (xdg-open)");
  // The function itself is handed over, not its text, so the bundle's Info.plist is read only when
  // --version is asked for.
  cli.set_version_flag("--version", versionText,
                       "print the program's version and that of the bundle it installs, and exit");
  // Exactly one subcommand: a command line without one is a parse error, and the code after parse
  // relies on this when it uses command without a null test.
  cli.require_subcommand(1);
  // Pairs each table entry with the parser object its add returned, so that the parsed subcommand
  // can be traced back to its entry. The entries are static and cli owns the subcommands, so both
  // pointers stay valid through main.
  std::vector<std::pair<const app::Command*, CLI::App*>> added;
  for (const app::Command& command : commandTable) added.emplace_back(&command, command.add(cli));

  // What follows `sendmail` is sendmail's own command line, which its command reads: the parser
  // sees only the global options before it.
  // sendmail's callers read its usage errors as EX_USAGE, global options' included.
  int usageStatus = app::exitUsageError;
  // Walks the global options as far as the first word that is a command. With "list sendmail" it
  // stops at list, so a later argument that happens to read sendmail is left alone. The options
  // must be registered by now, since the loop asks cli which of them take a value.
  for (std::size_t at = 1; at < arguments.size(); ++at) {
    std::string_view argument = arguments[at];
    if (argument == "sendmail") {
      usageStatus = EX_USAGE;
      // Must come before the resize, which drops these arguments.
      commands::sendmail::takeArguments(
          {arguments.begin() + static_cast<long>(at) + 1, arguments.end()});
      // The word sendmail itself stays, so the parser still finds its subcommand. For
      // {"deferro-mail", "--home", "/m", "sendmail", "-t"}, at is 3: "-t" is handed over and four
      // arguments remain.
      arguments.resize(at + 1);
      break;
    }
    // Emptiness is tested first because an empty argument has no character 0 to look at.
    if (argument.empty() || argument[0] != '-') break;
    const CLI::Option* option = cli.get_option_no_throw(std::string(argument));
    // Steps over the value of an option that takes one, so in "--home sendmail list" the folder
    // name is not mistaken for the command. Flags expect no items and skip nothing. The form
    // "--home=/m" is not found under that whole name, which is right, as its value is in the same
    // argument.
    if (option && option->get_items_expected_max() > 0) ++at;
  }

  // The parser reports help and version requests as exceptions too, and their types derive from
  // ParseError. They must be caught before it, or asking for help would end as a usage error.
  try {
    cli.parse(static_cast<int>(arguments.size()), arguments.data());
  } catch (const CLI::CallForHelp& help) {
    return cli.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return cli.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return cli.exit(version);
  } catch (const CLI::ParseError& error) {
    // The scan has already chosen the status: "deferro-mail --bogus sendmail" ends with EX_USAGE
    // (64), the same mistake before another command with exitUsageError.
    return app::fail(error.what(), usageStatus);
  }
  const app::Command* command = nullptr;
  for (auto [entry, subcommand] : added)
    if (subcommand->parsed()) command = entry;

  // A null check in the table means that the command has nothing to test beforehand. It sees the
  // options as parsed, before they are applied to the process.
  if (command->check)
    if (auto checked = command->check(options); !checked)
      return app::fail(checked.reason(), usageStatus);
  // A value that parses but cannot be applied counts as a usage error as well.
  if (auto applied = app::applyGlobalOptions(options); !applied)
    return app::fail(applied.reason(), usageStatus);
  app::MailHome home{app::mailHomeOf(options)};
  // The variable may be unset, so the pointer is tested before a string is made from it. Only the
  // exact value 1 turns opening on; "true" or "0" does not, and neither overrides a given
  // --open-urls.
  const char* openEnvironment = std::getenv("DEFERRO_OPEN_URLS");
  NSWorkspace::setOpensURLsExternally(openURLs ||
                                      (openEnvironment && std::string(openEnvironment) == "1"));
  return command->run(home, options);
}
