/*
 * Reports the state of a mail home by opening its store directly and reading the delivery records
 * beside it. showStatus takes the time once, summarizes the Outbox, and passes both to statusOf,
 * which builds a JSON object. That object is either printed as it is or given to textOf, which
 * words the same facts for a person. The two functions therefore depend on each other's keys and
 * on null standing for something absent.
 */
#include "app/StatusCommand.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "app/OutboxSummary.h"
#include "app/TimeText.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/delivery/DeliveryState.h"
#include "host/delivery/HomeLock.h"
#include "host/MailHost.h"
#include "host/store/MailStore.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSUserDefaults.h"

namespace app {
namespace {

constexpr int failure = 1;

// The same instant in two forms: ISO 8601 for programs and the local wording for people. Callers
// add further keys to the object that comes back.
nlohmann::json timeOf(double instant) {
  return {{"at", isoTimeText(instant)}, {"at_local", localTimeText(instant)}};
}

nlohmann::json statusOf(const MailHome& home, const OutboxSummary& summary, double now) {
  nlohmann::json status;
  status["home"] = home.root;
  // A host can be known to run without its process being known; then running is true and pid is
  // null. Both arms of the conditional are wrapped as json because they need a common type.
  auto runningHost = host::HomeLock::of(home.root).runningHost();
  status["host"] = {{"running", runningHost.has_value()},
                    {"pid", runningHost && runningHost->pid > 0 ? nlohmann::json(runningHost->pid)
                                                                : nlohmann::json(nullptr)}};
  status["waiting"] = summary.waiting.size();
  // The key is set to null first, so it is present even when nothing waits. last_pass and
  // last_failure below follow the same rule.
  status["next"] = nullptr;
  if (const auto& next = summary.next) {
    nlohmann::json leaving = {{"id", next->id}, {"subject", next->subject}};
    if (next->leavesAt) {
      leaving["leaves_at"] = isoTimeText(*next->leavesAt);
      leaving["leaves_at_local"] = localTimeText(*next->leavesAt);
      leaving["in"] = untilText(*next->leavesAt - now);
      // A time that has already come is clamped to 0, in step with the wording in the line above.
      // With 90 seconds left the pair is "in 1 min 30 s" and 90; 30 seconds overdue gives "now"
      // and 0.
      leaving["in_seconds"] = std::max(0.0, *next->leavesAt - now);
    } else {
      // No schedule: it leaves at the running host's next pass.
      leaving["leaves_at"] = leaving["leaves_at_local"] = nullptr;
      leaving["in"] = "now";
      leaving["in_seconds"] = 0;
    }
    leaving["failure"] = next->failure ? nlohmann::json(*next->failure) : nlohmann::json(nullptr);
    status["next"] = leaving;
  }
  host::DeliveryState state = host::readDeliveryState(home.root);
  status["last_pass"] = nullptr;
  if (const auto& pass = state.lastPass) {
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
    status["last_failure"] = last;
  }
  return status;
}

// Takes the host, pass and failure lines from the JSON but the Outbox line from the summary. The
// is_object checks matter: statusOf leaves null where there is no record, and get would throw on
// it.
std::string textOf(const nlohmann::json& status, const OutboxSummary& summary, double now) {
  std::string text;
  const nlohmann::json& runningHost = status["host"];
  if (!runningHost["running"].get<bool>())
    text += "host: not running (scheduled messages leave only while one runs)\n";
  else if (runningHost["pid"].is_number())
    text += "host: running as process " + std::to_string(runningHost["pid"].get<long>()) + "\n";
  else
    text += "host: running\n";
  text += "outbox: " + waitingText(summary, now) + "\n";
  if (const nlohmann::json& pass = status["last_pass"]; pass.is_object())
    text += "last pass: " + pass["at_local"].get<std::string>() + ", by process " +
            std::to_string(pass["process"].get<long>()) + "\n";
  else
    text += "last pass: none yet\n";
  if (const nlohmann::json& failed = status["last_failure"]; failed.is_object())
    text += "last failure: " + failed["at_local"].get<std::string>() + ", " +
            failed["id"].get<std::string>() + " \"" + failed["subject"].get<std::string>() +
            "\": " + failed["reason"].get<std::string>() + "\n";
  else
    text += "last failure: none\n";
  return text;
}

}  // namespace

int showStatus(const MailHome& home, const GlobalOptions& options, bool json) {
  // Refusals and errors go to standard error, so a program that reads the JSON from standard
  // output never finds them mixed in.
  if (auto refusal = refusalToOpen(home)) {
    std::cerr << "deferro-mail: " << *refusal << "\n";
    return failure;
  }
  // Only the defaults and the store: no log, no bundle, no delivery queue.
  NSUserDefaults::configure(home.root, hostDefaultsDomain);
  host::Outcome<host::MailStore*> opened = host::openMailStoreOnly(options.hostVersion, home.root);
  if (!opened) {
    std::cerr << "deferro-mail: the mail store cannot open: " << opened.reason() << "\n";
    return failure;
  }
  host::MailStore* store = *opened;
  // One reading of the clock serves both the JSON and the text, so their remaining times agree.
  double now = Clock::now();
  OutboxSummary summary = summarizeOutbox(*store, host::deliveryFailuresPath(home.root));
  nlohmann::json status = statusOf(home, summary, now);
  if (json)
    std::cout << status.dump(2) << "\n";
  else
    std::cout << textOf(status, summary, now);
  return 0;
}

}  // namespace app
