// `deferro-mail status`: how a mail home stands, for a person or a program, without disturbing
// a host that runs on it: it takes no lock, starts no host and never waits.
#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Exit.h"
#include "app/OutboxSummary.h"
#include "app/Overdue.h"
#include "app/TimeText.h"
#include "app/commands/Commands.h"
#include "host/MailHost.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/delivery/DeliveryState.h"
#include "host/delivery/HomeLock.h"
#include "host/store/MailStore.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSUserDefaults.h"

namespace app::commands::status {
namespace {

// Set by the parser through add, read once by run to choose between the two forms of output.
bool json = false;

// The pair of keys that last_pass and last_failure share; statusOf adds the other fields to the
// object this returns.
nlohmann::json timeOf(double instant) {
  return {{"at", isoTimeText(instant)}, {"at_local", localTimeText(instant)}};
}

// Builds the document that --json prints and that textOf reads back for most of its lines. Keys
// are plain strings, so renaming one here without changing textOf still compiles and fails only at
// run time. The caller passes now, so every duration is measured from the same instant.
nlohmann::json statusOf(const MailHome& home, const OutboxSummary& summary, double now) {
  nlohmann::json status;
  status["home"] = home.root;
  auto runningHost = host::HomeLock::of(home.root).runningHost();
  // The pid is null both when no host runs and when one runs but its process number is not
  // positive; textOf tells the two apart by the running flag.
  status["host"] = {{"running", runningHost.has_value()},
                    {"pid", runningHost && runningHost->pid > 0 ? nlohmann::json(runningHost->pid)
                                                                : nlohmann::json(nullptr)}};
  status["waiting"] = summary.waiting.size();
  // Null is written first so that the key exists even when nothing waits. last_pass and
  // last_failure below do the same, and textOf relies on it.
  status["next"] = nullptr;
  if (const auto& next = summary.next) {
    nlohmann::json leaving = {{"id", next->id}, {"subject", next->subject}};
    if (next->leavesAt) {
      leaving["leaves_at"] = isoTimeText(*next->leavesAt);
      leaving["leaves_at_local"] = localTimeText(*next->leavesAt);
      // The difference goes to untilText with its sign, while in_seconds stops at zero: a message
      // due 90 seconds ago has in_seconds 0, and its lateness shows only as overdue_seconds, 90,
      // in the overdue list.
      leaving["in"] = untilText(*next->leavesAt - now);
      leaving["in_seconds"] = std::max(0.0, *next->leavesAt - now);
    } else {
      // No schedule: it leaves at the running host's next pass.
      leaving["leaves_at"] = leaving["leaves_at_local"] = nullptr;
      leaving["in"] = "now";
      leaving["in_seconds"] = 0;
    }
    // The reason is read through failureRecord, so failed() may hold only for a message that has a
    // record. A message can have a record without having failed for good; then failure is null and
    // retrying is true.
    leaving["failure"] =
        next->failed() ? nlohmann::json(next->failureRecord->reason) : nlohmann::json(nullptr);
    // Its time is the next try of a delivery that failed for now.
    leaving["retrying"] = next->failureRecord != nullptr;
    status["next"] = leaving;
  }
  // Each message listed here must have a leavesAt, since the loop below reads it without a test.
  std::vector<WaitingMessage> overdue = overdueOf(summary, now);
  nlohmann::json late = nlohmann::json::array();
  for (const WaitingMessage& one : overdue)
    late.push_back({{"id", one.id},
                    {"subject", one.subject},
                    {"leaves_at", isoTimeText(*one.leavesAt)},
                    {"overdue_seconds", now - *one.leavesAt}});
  // The empty test comes before front(), which an empty vector does not allow. The since value is
  // the first entry's time, so it is the earliest only while overdueOf puts the earliest first.
  status["overdue"] = {
      {"count", overdue.size()},
      {"since", overdue.empty() ? nlohmann::json(nullptr)
                                : nlohmann::json(isoTimeText(*overdue.front().leavesAt))},
      {"messages", late}};
  status["failed"] = nlohmann::json::array();
  // Takes only messages that wait for a retry by hand; one that is still tried again by itself
  // shows up through next and its retrying flag instead.
  for (const WaitingMessage& waiting : summary.waiting)
    if (waiting.waitsForRetry())
      status["failed"].push_back({{"id", waiting.id},
                                  {"subject", waiting.subject},
                                  {"reason", waiting.failureRecord->reason}});
  host::DeliveryState state = host::readDeliveryState(home.root);
  status["last_pass"] = nullptr;
  if (const auto& pass = state.lastPass) {
    // The process is the one that made the pass, which need not be the host running now.
    nlohmann::json last = timeOf(pass->at);
    last["process"] = pass->process;
    last["number"] = pass->number;
    status["last_pass"] = last;
  }
  status["last_failure"] = nullptr;
  if (const auto& failed = state.lastFailure) {
    nlohmann::json last = timeOf(failed->at);
    last["id"] = failed->messageID;
    last["subject"] = failed->subject;
    last["reason"] = failed->reason;
    last["state"] = nullptr;
    // The last failure may concern a message that has since left the Outbox, or that no longer has
    // a failure record. Then nothing matches, state stays null and the text form leaves that part
    // out.
    for (const WaitingMessage& waiting : summary.waiting)
      if (waiting.id == failed->messageID && waiting.failureRecord)
        last["state"] = failureStateText(*waiting.failureRecord, waiting.id, now);
    status["last_failure"] = last;
  }
  return status;
}

// Takes the host, the failures and the last pass from the document, but the waiting and overdue
// lines from the summary. Both must come from the same summary and now, or the lines could
// contradict each other.
std::string textOf(const nlohmann::json& status, const OutboxSummary& summary, double now) {
  std::string text;
  // Reading a const JSON object with [] requires the key to be there; a missing one is undefined
  // behaviour, not null.
  const nlohmann::json& runningHost = status["host"];
  if (!runningHost["running"].get<bool>())
    text += "host: not running (scheduled messages leave only while one runs)\n";
  else if (runningHost["pid"].is_number())
    text += "host: running as process " + std::to_string(runningHost["pid"].get<long>()) + "\n";
  else
    text += "host: running\n";
  text += "outbox: " + waitingText(summary, now) + "\n";
  // No line is added when overdueLine returns nothing. The phrase passed in depends on whether a
  // host runs, because without one there is no next pass to wait for.
  if (auto overdue = overdueLine(overdueOf(summary, now),
                                 runningHost["running"].get<bool>()
                                     ? "at the next pass"
                                     : "at the next pass, once a host runs (deferro-mail run)"))
    text += "overdue: " + *overdue + "\n";
  for (const nlohmann::json& failed : status["failed"])
    text += "failed: " + failed["id"].get<std::string>() + " \"" +
            failed["subject"].get<std::string>() + "\": " + failed["reason"].get<std::string>() +
            "; not tried again until deferro-mail retry " + failed["id"].get<std::string>() + "\n";
  // An object means a pass is on record; the null that statusOf left there means none is.
  if (const nlohmann::json& pass = status["last_pass"]; pass.is_object())
    text += "last pass: " + pass["at_local"].get<std::string>() + ", by process " +
            std::to_string(pass["process"].get<long>()) + "\n";
  else
    text += "last pass: none yet\n";
  if (const nlohmann::json& failed = status["last_failure"]; failed.is_object())
    text += "last failure: " + failed["at_local"].get<std::string>() + ", " +
            failed["id"].get<std::string>() + " \"" + failed["subject"].get<std::string>() +
            "\": " + failed["reason"].get<std::string>() +
            (failed["state"].is_string() ? "; " + failed["state"].get<std::string>() : "") + "\n";
  else
    text += "last failure: none\n";
  return text;
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "status",
      "how the mail home stands: whether a host runs on it (and its process), how many messages "
      "wait in the Outbox, which leaves next and when (in your zone, and how long from now), "
      "what is overdue (its time passed while no host ran; it leaves at the next pass), "
      "the last delivery pass and the last failed delivery with its reason (the server's reply) "
      "and whether it is tried again, each message that failed for good and waits for retry. "
      "The next departure is what the plug-in's gate decides: the later of DeferroDate and "
      "Date, or a failed delivery's next try. It takes no lock, starts no host and never waits");
  // This help lists the keys by hand, so a key added or renamed in statusOf has to be changed here
  // too.
  command->add_flag("--json", json,
                    "as JSON: home, host {running, pid}, waiting, next {id, subject, "
                    "leaves_at, leaves_at_local, in, in_seconds, failure, retrying}, failed "
                    "[{id, subject, reason}], overdue {count, since, messages [{id, subject, "
                    "leaves_at, overdue_seconds}]}, last_pass {at, at_local, process, number}, "
                    "last_failure {at, at_local, id, subject, reason, state}; null where there "
                    "is none");
  return command;
}

// Whether a host runs on the home (and its process), what waits in the Outbox and what leaves
// next, the last delivery pass and the last failed delivery.
int run(const MailHome& home, const GlobalOptions& options) {
  if (auto openable = mayOpen(home); !openable) return fail(openable.reason());
  // Only the defaults and the store: no log, no bundle, no delivery queue.
  NSUserDefaults::configure(home.root, hostDefaultsDomain);
  // Comes after the defaults are configured, so whatever reads them from here on gets this home's
  // values.
  host::Outcome<host::MailStore*> opened = host::openMailStoreOnly(options.hostVersion, home.root);
  if (!opened) return fail("the mail store cannot open: " + opened.reason());
  host::MailStore* store = *opened;
  // The clock is read once. With separate readings, a message falling due between them could be
  // overdue in one line and still ahead in another.
  double now = Clock::now();
  OutboxSummary summary = summarizeOutbox(*store, host::deliveryFailuresPath(home.root));
  nlohmann::json status = statusOf(home, summary, now);
  if (json)
    std::cout << status.dump(2) << "\n";
  else
    std::cout << textOf(status, summary, now);
  // Overdue or failed messages do not change the exit status: it tells only that the home could be
  // read, so a script has to look at the output.
  return exitSuccess;
}

}  // namespace app::commands::status
