// deferro-mail: starts the mail host on a mail home, loads the installed bundle, does one thing
// and quits, as a person who opens the mail client, does one thing and closes it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "app/ComposeCommands.h"
#include "app/Demo.h"
#include "app/Exit.h"
#include "app/HostSession.h"
#include "app/Inspect.h"
#include "app/MailHome.h"
#include "app/MailboxChoices.h"
#include "app/MessageCommands.h"
#include "app/Options.h"
#include "app/RunCommand.h"
#include "app/StatusCommand.h"
#include "app/Screenshot.h"
#include "host/MailHost.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSWorkspace.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemLog.h"

using app::exitSuccess;
using app::exitUsageError;
using app::fail;

namespace {

int init(const app::MailHome& home, const std::string& address, const app::SmtpSettings& smtp) {
  auto bundle = app::bundleBesideProgram();
  if (!bundle) return fail(bundle.reason());
  if (auto made = app::initializeMailHome(home, *bundle); !made) return fail(made.reason());
  if (!address.empty())
    if (auto account = app::setUpAccount(home, address, smtp); !account)
      return fail(account.reason());
  std::cout << "made the mail home " << home.root << " with Deferro installed";
  if (!address.empty()) std::cout << " and an account for " << address;
  if (!smtp.url.empty()) std::cout << " that delivers through " << smtp.url;
  std::cout << "\n";
  return exitSuccess;
}

int inspectMenu(const app::MailHome& home, const app::GlobalOptions& options, bool json) {
  auto session = app::startHostOn(home, options);
  if (!session) return fail(session.reason());
  auto menuBar = app::describeMenuBar(sel::mainMenu(NSApplication::shared()));
  if (json)
    std::cout << menuBar.dump(2) << "\n";
  else
    std::cout << app::menuBarText(menuBar);
  return exitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{
      "deferro-mail starts the reference mail host on a mail home with the Deferro bundle "
      "installed, does one thing and quits; run keeps it running, so that scheduled messages "
      "leave when they are due, and status looks at a home without starting it. One host runs "
      "on a home at a time; the other commands work beside it and leave what they queue to "
      "it.\n\nThe host writes its log to "
      "Library/Logs/Mail.log of the mail home; --verbose also prints it on standard error. "
      "Exit status: 0 on success, 2 on a usage error (one line names the problem and nothing "
      "is written), 1 on any other failure.\n\n"
      "Alerts: at every start the plug-in may offer one of its maker's other plug-ins (after 5 s) "
      "and asks Mail Plugin Manager for an update (after 10 s), showing an alert when the "
      "manager is missing. When standard input is a terminal you answer each alert there: a "
      "button by its number, then whether to tick its \"Do not show this message again\" box. "
      "Otherwise --alert-answer and --alert-suppress answer them, and without those the "
      "alternate button ends them. Every alert is echoed on standard error with its texts and "
      "the answer.\n\n"
      "Scheduling: a message is scheduled by its headers, Date and DeferroDate both set to the "
      "time it is to leave in the mail date form (Mon, 2 Mar 2026 09:05:00 +0100). Imported into "
      "the Outbox it waits there while that time lies more than 5 seconds ahead; the plug-in "
      "makes the queue pass every 20 seconds, and the first pass after the time lets it go. list "
      "and show show it with its clock-face label meanwhile. Delivery goes to the home's "
      "Delivered folder, or through the SMTP server given to init --smtp.\n\n"
      "The schedule dialog: compose and reopen --later WHEN choose Message > Deferro "
      "(Shift-Option-Command-D) and answer the dialog on its controls as a person would: "
      "in:N(m|h|d) picks \"After a while\", the count and the unit; today:HH:MM, tomorrow:HH:MM "
      "and workday:HH:MM pick \"On a chosen day\", the day and the time of day; at:TIME picks "
      "\"At an exact time\" and the date; cancel presses Cancel. The dialog keeps these choices "
      "for its next use. Send on a message that is already scheduled asks whether to keep the "
      "schedule (--keep), send at once (--now) or do nothing (--cancel). A window that cannot send "
      "(no valid recipient) cannot schedule either: the program says so and exits 1.\n\n"
      "Addresses that the plug-in opens (a product page, the download page) are written to the "
      "log; they reach your browser only with --open-urls or DEFERRO_OPEN_URLS=1. With "
      "DEFERRO_OFFLINE=1 nothing is fetched from the network (the offer then shows no icon).",
      "deferro-mail"};
  app::GlobalOptions options;
  cli.add_option("--home", options.home,
                 "the mail home (default: $DEFERRO_HOME, else ~/.deferro-mail)");
  cli.add_option("--host-version", options.hostVersion,
                 "act as host release 10.N (default 11; 5 to 13 accepted)");
  cli.add_option("--now", options.now,
                 "a virtual clock starting at TIME (ISO 8601 with offset, such as "
                 "2026-03-02T09:00:00+01:00); default: the real clock");
  cli.add_option("--tz", options.zone, "default time zone (IANA name)");
  cli.add_option("--locale", options.locale, "user locale (such as de_DE)");
  cli.add_option("--lang", options.languages, "preferred languages, most preferred first (de,en)");
  cli.add_option("--alert-answer", options.alertAnswer,
                 "how alerts are answered when standard input is not a terminal")
      ->check(CLI::IsMember({"default", "alternate"}));
  cli.add_flag("--alert-suppress", options.alertSuppress,
               "tick the suppression box of alerts that have one");
  cli.add_flag("--verbose", options.verbose, "mirror the host's log to standard error");
  bool openURLs = false;
  cli.add_flag("--open-urls", openURLs,
               "hand addresses the plug-in opens to the desktop's opener (xdg-open)");
  cli.require_subcommand(1);

  std::string address;
  auto* initCommand = cli.add_subcommand("init", "make the mail home and install the bundle");
  initCommand->add_option("--address", address,
                          "the address of the home's local account, whose Inbox, Outbox, Drafts "
                          "and Sent are maildir folders under Library/Mail/Local");
  app::SmtpSettings smtp;
  initCommand->add_option("--smtp", smtp.url,
                          "deliver through this SMTP server (smtp://host[:port], with STARTTLS "
                          "when the server offers it, or smtps://host[:port]) instead of the "
                          "local drop, the home's Delivered folder");
  initCommand->add_option("--smtp-user", smtp.user, "the user name to authenticate with");
  initCommand->add_option("--smtp-secret-file", smtp.secretFile,
                          "a file (private to you: mode 0600) holding the SMTP secret; the "
                          "secret itself is never stored in the home or written to the log");
  initCommand->add_option("--smtp-secret-env", smtp.secretEnvironment,
                          "the environment variable that holds the SMTP secret when the host "
                          "delivers");

  std::string forDuration, untilTime;
  auto* runCommand = cli.add_subcommand(
      "run",
      "run the host: the main loop runs, the plug-in's timers fire, the queue passes and due "
      "messages leave; messages that other deferro-mail commands queue meanwhile are picked up "
      "at once. Without --for or --until it runs until SIGINT (Ctrl-C) or SIGTERM: the first "
      "stops it once the message being delivered has left or been let be, a second stops it at "
      "once (a delivery cut off is as if it had not begun). It ends with one line on what still "
      "waits. Only one host runs on a mail home: a second run exits 1 naming the first one's "
      "process. On a terminal one status line counts down to the next departure; otherwise "
      "each event is a plain line. On a virtual clock (--now) it needs --for or --until");
  auto* forOption = runCommand->add_option("--for", forDuration, "how long (25s, 10m, 2h, 1d)");
  auto* untilOption =
      runCommand->add_option("--until", untilTime, "until when (ISO 8601 with offset)");
  forOption->excludes(untilOption);

  auto* statusCommand = cli.add_subcommand(
      "status",
      "how the mail home stands: whether a host runs on it (and its process), how many messages "
      "wait in the Outbox, which leaves next and when (in your zone, and how long from now), "
      "the last delivery pass and the last failed delivery with its reason. It takes no lock, "
      "starts no host and never waits");

  std::string importFile, importMailbox = "outbox";
  auto* importCommand = cli.add_subcommand(
      "import",
      "store an RFC 5322 message; into the Outbox (the default) it is queued, and the command "
      "returns once the delivery pass that queuing starts has finished");
  importCommand->add_option("FILE", importFile, "the message file, or - for standard input")
      ->required();
  importCommand->add_option("--mailbox", importMailbox, "outbox, inbox, drafts or sent")
      ->check(CLI::IsMember(app::mailboxChoices({host::MailboxKind::outbox, host::MailboxKind::inbox,
                                                 host::MailboxKind::drafts, host::MailboxKind::sent})));

  bool json = false;
  std::string listMailbox = "outbox";
  auto* listCommand = cli.add_subcommand(
      "list",
      "the messages of a mailbox, oldest first, with the date column as the running release's "
      "message list shows it (a scheduled message waiting in the Outbox shows its clock-face "
      "label); delivered lists what the local drop received");
  listCommand->add_option("MAILBOX", listMailbox, "outbox (the default), sent, drafts, inbox or delivered")
      ->check(CLI::IsMember([] {
        auto choices = app::mailboxChoices({host::MailboxKind::outbox, host::MailboxKind::sent,
                                            host::MailboxKind::drafts, host::MailboxKind::inbox});
        choices.emplace_back(host::deliveredCommandName);
        return choices;
      }()));
  listCommand->add_flag("--json", json,
                        "as JSON: id, mailbox, from, to, subject, date, deferro_date (the raw "
                        "header texts, or null), date_column, delivery_failure");

  std::string showID;
  auto* showCommand = cli.add_subcommand(
      "show", "one message by its ID: its headers, the date its viewer header shows, its text");
  showCommand->add_option("ID", showID, "the ID that list and import print")->required();
  showCommand->add_flag("--json", json,
                        "as JSON: id, mailbox, headers (name to first value), header_date, "
                        "delivery_failure");

  // The ending of a compose window: --send [--keep|--now|--cancel], --later WHEN or --draft.
  struct ActionOptions {
    bool send = false, keep = false, now = false, cancel = false, draft = false;
    std::string later;
  };
  auto addActionOptions = [](CLI::App* command, ActionOptions& action) {
    auto* send = command->add_flag("--send", action.send,
                                   "press Send (a message whose source is scheduled asks first)");
    auto* keep = command->add_flag("--keep", action.keep,
                                   "answer Send's question: keep the existing schedule");
    auto* now = command->add_flag("--now", action.now, "answer Send's question: send at once");
    auto* cancel = command->add_flag("--cancel", action.cancel, "answer Send's question: cancel");
    auto* later = command->add_option(
        "--later", action.later,
        "choose Message > Deferro (Shift-Option-Command-D) and answer its dialog: in:N(m|h|d), "
        "today:HH:MM, tomorrow:HH:MM, workday:HH:MM, at:TIME (ISO 8601 with offset) or cancel");
    auto* draft = command->add_flag("--draft", action.draft, "save the message as a draft");
    for (auto* answer : {keep, now, cancel}) answer->needs(send);
    keep->excludes(now)->excludes(cancel);
    now->excludes(cancel);
    send->excludes(later)->excludes(draft);
    later->excludes(draft);
  };
  std::string composeTo, composeSubject, composeBody, composeBodyFile;
  ActionOptions composeAction;
  auto* composeCommand = cli.add_subcommand(
      "compose", "open a new compose window, fill it in and send it, schedule it or save it");
  composeCommand->add_option("--to", composeTo, "the recipient")->required();
  composeCommand->add_option("--subject", composeSubject, "the subject")->required();
  auto* bodyOption = composeCommand->add_option("--body", composeBody, "the text");
  composeCommand->add_option("--body-file", composeBodyFile, "a file holding the text")
      ->excludes(bodyOption);
  addActionOptions(composeCommand, composeAction);

  std::string reopenID;
  ActionOptions reopenAction;
  auto* reopenCommand = cli.add_subcommand(
      "reopen", "open a compose window on a stored message (a draft, or a scheduled one)");
  reopenCommand->add_option("ID", reopenID, "the ID that list and import print")->required();
  addActionOptions(reopenCommand, reopenAction);

  auto* inspectCommand = cli.add_subcommand("inspect", "print the host's objects as it holds them");
  auto* inspectMenuCommand = inspectCommand->add_subcommand("menu", "the menu bar and its items");
  inspectMenuCommand->add_flag("--json", json,
                               "as JSON: title, key equivalent, mask, tag, enabled");
  auto* inspectComposeCommand =
      inspectCommand->add_subcommand("compose", "a new compose window: its toolbar and views");
  auto* inspectDialogCommand = inspectCommand->add_subcommand(
      "dialog", "the schedule dialog as it opens, in the running language, with its last choices");
  auto* inspectUpdateCommand = inspectCommand->add_subcommand(
      "update-dialog", "the question Send asks for a message that is already scheduled");
  for (auto* command : {inspectComposeCommand, inspectDialogCommand, inspectUpdateCommand})
    command->add_flag("--json", json,
                      "as JSON: class, frame, title or string value and enabled state of each "
                      "object; for toolbar items the identifier, label, tool tip and enabled state");
  inspectCommand->require_subcommand(1);

  std::string screenshotKind;
  app::ScreenshotRequest screenshot;
  auto* screenshotCommand = cli.add_subcommand(
      "screenshot",
      "draw a window as a person meets it into a PNG file. The host runs on a scratch copy of the "
      "mail home, so nothing of yours changes (no mailbox, default or log, and nothing is "
      "delivered), on a clock that stands still unless the picture waits for a timer");
  screenshotCommand
      ->add_option("KIND", screenshotKind,
                   "dialog: the schedule dialog as Message > Deferro opens it on a new message; "
                   "update-dialog: the question Send asks for a message already scheduled (the "
                   "Outbox's newest scheduled one, else one made for the picture); "
                   "compose: a new compose window with its toolbar; list: a mailbox's message "
                   "list; viewer: one message in the viewer; alert: the first alert the "
                   "plug-in shows after start (the offer of a sibling plug-in, else the missing "
                   "Mail Plugin Manager)")
      ->required()
      ->check(CLI::IsMember([] {
        std::vector<std::string> names;
        for (const auto& [name, kind] : app::screenshotKinds()) names.push_back(name);
        return names;
      }()));
  screenshotCommand->add_option("--out", screenshot.out, "the PNG file to write")->required();
  screenshotCommand->add_option("--scale", screenshot.scale, "1 (the default) or 2, for a "
                                "double-density picture of twice the width and height")
      ->check(CLI::IsMember({1.0, 2.0}));
  std::string screenshotMailbox = "outbox";
  screenshotCommand
      ->add_option("--mailbox", screenshotMailbox,
                   "list and viewer: outbox (the default), inbox, drafts or sent")
      ->check(CLI::IsMember(app::mailboxChoices({host::MailboxKind::outbox, host::MailboxKind::inbox,
                                                 host::MailboxKind::drafts, host::MailboxKind::sent})));
  screenshotCommand->add_option("--id", screenshot.messageID,
                                "viewer: the message to show (the ID that list prints); "
                                "default: the mailbox's newest");

  statusCommand->add_flag("--json", json,
                          "as JSON: home, host {running, pid}, waiting, next {id, subject, "
                          "leaves_at, leaves_at_local, in, in_seconds, failure}, last_pass {at, "
                          "at_local, process, number}, last_failure {at, at_local, id, subject, "
                          "reason}; null where there is none");

  cli.add_subcommand("demo",
                    "the whole road of one scheduled message in a fresh mail home on a virtual "
                    "clock: composed, scheduled through the dialog, held back with its label, "
                    "the dialog again on the scheduled message, and leaving on time");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return cli.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return cli.exit(help);
  } catch (const CLI::ParseError& error) {
    return fail(error.what(), exitUsageError);
  }

  std::optional<double> duration, until;
  if (runCommand->parsed() && !forDuration.empty() &&
      !(duration = app::parseDuration(forDuration))) {
    return fail("--for " + forDuration + " is not a duration", exitUsageError);
  }
  if (runCommand->parsed() && !untilTime.empty() && !(until = app::parseInstant(untilTime))) {
    return fail("--until " + untilTime + " is not an ISO 8601 time with an offset",
                exitUsageError);
  }
  if (runCommand->parsed() && !duration && !until && !options.now.empty()) {
    return fail("run on a virtual clock (--now) needs --for or --until", exitUsageError);
  }
  if (initCommand->parsed() && !address.empty() && !app::isMailAddress(address)) {
    return fail("--address " + address + " is not a mail address", exitUsageError);
  }
  if (initCommand->parsed() && !smtp.url.empty() && address.empty()) {
    return fail("--smtp needs the account's --address", exitUsageError);
  }
  if (auto usable = app::checkUsable(smtp); !usable) {
    return fail(usable.reason(), exitUsageError);
  }
  if (!smtp.secretFile.empty()) smtp.secretFile = std::filesystem::absolute(smtp.secretFile);
  if (auto applied = app::applyGlobalOptions(options); !applied) {
    return fail(applied.reason(), exitUsageError);
  }
  app::MailHome home{app::mailHomeOf(options)};
  const char* openEnvironment = std::getenv("DEFERRO_OPEN_URLS");
  NSWorkspace::setOpensURLsExternally(
      openURLs || (openEnvironment && std::string(openEnvironment) == "1"));

  if (initCommand->parsed()) return init(home, address, smtp);
  if (runCommand->parsed()) {
    std::optional<double> limit = until;
    if (duration) limit = Clock::now() + *duration;
    return app::runHost(home, options, limit);
  }
  if (statusCommand->parsed()) return app::showStatus(home, options, json);
  for (auto [command, action] : {std::pair{composeCommand, &composeAction},
                                 std::pair{reopenCommand, &reopenAction}}) {
    if (!command->parsed()) continue;
    if (!action->send && action->later.empty() && !action->draft) {
      return fail(command->get_name() + " needs one of --send, --later WHEN and --draft",
                  exitUsageError);
    }
  }
  auto actionOf = [](const ActionOptions& given) -> std::optional<app::ComposeAction> {
    if (given.draft) return app::SaveDraft{};
    if (!given.later.empty()) {
      auto when = app::readWhen(given.later);
      if (!when) {
        fail(when.reason());
        return std::nullopt;
      }
      return app::ScheduleLater{*when};
    }
    app::PressSend send;
    if (given.keep) send.whenScheduled = app::UpdateAnswer::keep;
    if (given.now) send.whenScheduled = app::UpdateAnswer::sendNow;
    if (given.cancel) send.whenScheduled = app::UpdateAnswer::cancel;
    return send;
  };
  if (composeCommand->parsed()) {
    auto action = actionOf(composeAction);
    if (!action) return exitUsageError;
    if (!composeBodyFile.empty()) {
      auto text = FileContents::read(composeBodyFile);
      if (!text) {
        return fail("cannot read " + composeBodyFile, exitUsageError);
      }
      composeBody = *text;
    }
    return app::composeMessage(home, options, {composeTo, composeSubject, composeBody}, *action);
  }
  if (reopenCommand->parsed()) {
    auto action = actionOf(reopenAction);
    if (!action) return exitUsageError;
    return app::reopenMessage(home, options, reopenID, *action);
  }
  if (importCommand->parsed()) return app::importMessage(home, options, importFile, importMailbox);
  if (listCommand->parsed()) return app::listMessages(home, options, listMailbox, json);
  if (showCommand->parsed()) return app::showMessage(home, options, showID, json);
  if (screenshotCommand->parsed()) {
    for (const auto& [name, kind] : app::screenshotKinds())
      if (name == screenshotKind) screenshot.kind = kind;
    screenshot.mailbox = *host::mailboxKindNamed(screenshotMailbox);
    return app::takeScreenshot(home, options, screenshot);
  }
  if (inspectMenuCommand->parsed()) return inspectMenu(home, options, json);
  if (inspectComposeCommand->parsed())
    return app::inspectWindow(home, options, app::InspectedWindow::compose, json);
  if (inspectDialogCommand->parsed())
    return app::inspectWindow(home, options, app::InspectedWindow::dialog, json);
  if (inspectUpdateCommand->parsed())
    return app::inspectWindow(home, options, app::InspectedWindow::updateDialog, json);
  return app::runDemo(options);
}
