// `deferro-mail list`: the messages of a mailbox, or of the local drop, oldest first, with the
// date column as the running release's list shows it.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Exit.h"
#include "app/HostSession.h"
#include "app/MailboxChoices.h"
#include "app/MessageJson.h"
#include "app/Overdue.h"
#include "app/commands/Commands.h"
#include "host/store/MailStore.h"
#include "host/store/MailboxNames.h"
#include "host/store/MessageHeaders.h"
#include "host/store/MessageParsing.h"
#include "host/transport/LocalDropTransport.h"
#include "host/viewer/MessageList.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace app::commands::list {
namespace {

// Holds a name from the command line, either a mailbox's or the local drop's; run() tells them
// apart by whether mailboxKindNamed() knows it.
std::string mailbox = mailboxCommandName(host::MailboxKind::outbox);
bool json = false;
bool scheduledOnly = false, failedOnly = false, overdueOnly = false;
// The texts as typed. check() parses them into since and until, so it must come before run(),
// which would otherwise list without these bounds.
std::string sinceGiven, untilGiven;
std::optional<double> since, until;  // seconds since 2001

// When a header's mail date is, in seconds since 2001.
std::optional<double> headerInstant(host::Message* message, const char* name) {
  // A missing header and one that does not read as a date both give nullopt. For "Mon, 01 Jan 2001
  // 00:01:00 +0000" the time since 1970 is 978307260, and taking off 978307200 leaves 60.
  auto text = message->headerFields()->firstValue(name);
  auto since1970 = text ? host::headerDateSince1970(*text) : std::nullopt;
  if (!since1970) return std::nullopt;
  return *since1970 - Clock::referenceDateFrom1970;
}

// A row of the list: the message's raw header texts and the date column the list shows. Only a
// message that waits in an Outbox can be overdue.
nlohmann::json rowOf(host::Message* message, const std::string& id, double now,
                     host::ListDateColumns& dateColumns) {
  // Either a string or null; its being a string is the sign of a failed delivery for
  // overdueSeconds(), wanted() and printText().
  nlohmann::json failure = deliveryFailureOrNull(message);
  // Stays empty outside an Outbox, and also for a message that has no mailbox, hence the null test
  // below. Both overdue fields are made from it, so overdue_seconds is a number exactly when
  // overdue is true.
  std::optional<double> late;
  if (host::Mailbox* in = message->mailbox(); in && in->kind() == host::MailboxKind::outbox)
    late = overdueSeconds(headerInstant(message, "DeferroDate"), failure.is_string(), now);
  // wanted() and printText() look these keys up by name, so a key renamed here must be renamed
  // there. nlohmann::json sorts an object's keys, so the JSON shows them alphabetically and not in
  // this order.
  nlohmann::json row = {
      {"id", id},
      {"mailbox", mailboxNameOf(message)},
      {"from", headerOrNull(message, "From")},
      {"to", headerOrNull(message, "To")},
      {"subject", headerOrNull(message, "Subject")},
      {"date", headerOrNull(message, "Date")},
      {"deferro_date", headerOrNull(message, "DeferroDate")},
      {"date_column", toUTF8(dateColumns(message).text)},
      {"delivery_failure", failure},
      {"delivery_state", deliveryStateOrNull(message)},
      {"overdue", late.has_value()},
      {"overdue_seconds", late ? nlohmann::json(*late) : nlohmann::json(nullptr)}};
  // What a person reads under the row; programs have the state's fields instead.
  if (!json)
    if (auto text = deliveryFailureText(message)) row["delivery_failure_text"] = *text;
  return row;
}

// Whether the row is one the filters let through; a message's time is its schedule, else its
// Date.
bool wanted(host::Message* message, const nlohmann::json& row) {
  // The filters add up: a message has to pass each one that was given. A DeferroDate that does not
  // read as a date counts as no schedule.
  std::optional<double> scheduled = headerInstant(message, "DeferroDate");
  if (scheduledOnly && !scheduled) return false;
  if (failedOnly && !row["delivery_failure"].is_string()) return false;
  if (overdueOnly && !row["overdue"].get<bool>()) return false;
  // Both bounds are inclusive: with since 100 and until 200, a message at 200 stays and one at 201
  // goes. A message with no readable time is dropped as soon as either bound is given.
  if (since || until) {
    std::optional<double> at = scheduled ? scheduled : headerInstant(message, "Date");
    if (!at || (since && *at < *since) || (until && *at > *until)) return false;
  }
  return true;
}

std::string textOr(const nlohmann::json& value, const char* otherwise) {
  return value.is_string() ? value.get<std::string>() : otherwise;
}

// Prints the rows as they come, so that a long mailbox never holds its whole listing at once;
// the JSON is what nlohmann::json's dump(2) of the array of rows gives, byte for byte.
class RowPrinter {
 public:
  void add(const nlohmann::json& row) {
    if (json) {
      // An array's dump(2) sets each element two spaces deeper than the element's own dump does,
      // so two spaces follow every line break. Breaks inside string values are escaped in the
      // dump, so only layout is touched.
      std::string text = row.dump(2);
      std::string indented;
      indented.reserve(text.size() + text.size() / 16);
      for (char c : text) {
        indented += c;
        if (c == '\n') indented += "  ";
      }
      // The separator goes before a row and not after it, because add() cannot know whether
      // another row will follow.
      std::cout << (rows_ == 0 ? "[\n  " : ",\n  ") << indented;
    } else {
      printText(row);
    }
    // Counted in both forms: it picks the JSON separator here and tells finish() whether anything
    // was printed.
    ++rows_;
  }

  // To be called once, after the last add(): it closes the array that the first row opened, or
  // prints the whole empty array when there was no row.
  void finish() {
    if (json)
      std::cout << (rows_ == 0 ? "[]\n" : "\n]\n");
    else if (rows_ == 0)
      std::cout << "(no messages)\n";
  }

 private:
  // Looking up a missing key in a const json is undefined, so rowOf() must have set each key read
  // here. delivery_failure_text is one it adds only when the output is not JSON.
  static void printText(const nlohmann::json& row) {
    std::cout << row["id"].get<std::string>() << "  " << row["date_column"].get<std::string>()
              << "  " << textOr(row["from"], "(no sender)") << "  "
              << textOr(row["subject"], "(no subject)") << "\n";
    if (row["delivery_failure"].is_string())
      std::cout << "    not delivered: " << row["delivery_failure_text"].get<std::string>() << "\n";
    if (row["overdue"].get<bool>())
      std::cout << "    overdue by " << lateText(row["overdue_seconds"].get<double>())
                << ": it leaves at the next pass of a host on this home\n";
  }

  std::size_t rows_ = 0;
};

// The local drop's messages, which no mailbox of the host holds.
void printDeliveredRows(const MailHome& home, double now, RowPrinter& printer) {
  std::vector<std::pair<std::string, std::string>> files;  // name, path
  host::LocalDropFolders drop = host::localDropFoldersOf(home.root);
  for (const std::string& folder : {drop.arrived, drop.seen}) {
    // A drop folder that does not exist yet gives no entries instead of an exception, so an unused
    // drop lists as empty.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
      if (entry.is_regular_file()) files.emplace_back(entry.path().filename(), entry.path());
  }
  // Sorts the files of both folders as one list, by name and then by path, since directories are
  // read in no set order.
  std::sort(files.begin(), files.end());
  host::ListDateColumns dateColumns;
  for (const auto& [name, path] : files) {
    auto bytes = FileContents::read(path);
    // A file that cannot be read, for instance one moved since the folder was listed, is left out
    // without ending the listing. The same goes for one that makes no message.
    if (!bytes) continue;
    if (auto message = host::Message::makeOutgoing(*bytes))
      if (nlohmann::json row = rowOf(message, name, now, dateColumns); wanted(message, row))
        printer.add(row);
  }
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "list",
      "the messages of a mailbox, oldest first, with the date column as the running release's "
      "message list shows it (a scheduled message waiting in the Outbox shows its clock-face "
      "label); delivered lists what the local drop received");
  auto choices = mailboxChoices({host::MailboxKind::outbox, host::MailboxKind::sent,
                                 host::MailboxKind::drafts, host::MailboxKind::inbox});
  // The drop is no MailboxKind, so its name is added by hand; without it the parser would refuse
  // "delivered".
  choices.emplace_back(host::deliveredCommandName);
  command->add_option("MAILBOX", mailbox, "outbox (the default), sent, drafts, inbox or delivered")
      ->check(CLI::IsMember(choices));
  command->add_flag("--json", json,
                    "as JSON: id, mailbox, from, to, subject, date, deferro_date (the raw "
                    "header texts, or null), date_column, delivery_failure (the reason, with "
                    "the server's reply), delivery_state {kind (permanent: not tried again until "
                    "retry; temporary: tried again later), tries, next_try, next_try_local, "
                    "retry_asked} or null, overdue, overdue_seconds (how late a message that waits "
                    "in the Outbox is, or null)");
  command->add_flag("--scheduled", scheduledOnly, "only the messages that are scheduled");
  command->add_flag("--failed", failedOnly, "only the messages whose last delivery failed");
  command->add_flag("--overdue", overdueOnly,
                    "only the messages whose time passed while they waited in the Outbox, as "
                    "when no host ran then; they leave at the next pass");
  command->add_option("--since", sinceGiven,
                      "only the messages whose time (their schedule, else their Date) is at or "
                      "after TIME (ISO 8601 with offset)");
  command->add_option("--until", untilGiven,
                      "only the messages whose time is at or before TIME (ISO 8601 with offset)");
  return command;
}

host::Outcome<> check(const GlobalOptions&) {
  // The assignment inside the condition both stores the bound and tests it, so a text that does
  // not parse is reported and never taken for a missing bound.
  if (!sinceGiven.empty() && !(since = parseInstant(sinceGiven)))
    return host::failure("--since " + sinceGiven + " is not an ISO 8601 time with an offset");
  if (!untilGiven.empty() && !(until = parseInstant(untilGiven)))
    return host::failure("--until " + untilGiven + " is not an ISO 8601 time with an offset");
  return {};
}

int run(const MailHome& home, const GlobalOptions& options) {
  auto session = startHostOn(home, options, host::HostRole::looksOnly);
  if (!session) return fail(session.reason());
  // Declared after the session, so it drains first, while the host is still there.
  rt::AutoreleasePool pool;
  // Read once, so that each row's lateness is measured from the same moment however long the
  // listing takes.
  double now = Clock::now();
  RowPrinter printer;
  // Without a mailbox of that name, the parser took the local drop's.
  if (auto kind = host::mailboxKindNamed(mailbox)) {
    host::ListDateColumns dateColumns;
    for (const rt::Ref<host::Message>& message : host::MailStore::shared()->messagesIn(*kind))
      if (nlohmann::json row = rowOf(message, message->stableID(), now, dateColumns);
          wanted(message, row))
        printer.add(row);
  } else {
    printDeliveredRows(home, now, printer);
  }
  printer.finish();
  return exitSuccess;
}

}  // namespace app::commands::list
