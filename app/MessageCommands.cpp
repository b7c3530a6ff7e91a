/*
 * Carries out the import, list and show commands on a mail home; each returns 0, or a non-zero
 * status when refused. import and list check their arguments before starting the host, so a usage
 * error costs no session. Each command then works on the shared MailStore, prints to standard
 * output and ends the session. Every return after a successful startHostOn has to be preceded by
 * stopHostSession, error paths included. Problems go to standard error through fail, and list
 * builds its rows as JSON before printing them in either form.
 */
#include "app/MessageCommands.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/HostSession.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/store/MailStore.h"
#include "host/viewer/MessageList.h"
#include "host/store/MessageParsing.h"
#include "host/viewer/MessageViewer.h"
#include "host/delivery/DeliveryFailures.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace app {
namespace {

// Returned for input refused before the host starts: an unknown mailbox name, an unreadable file
// or a text that is no message. Trouble from starting the host onwards returns failure instead.
constexpr int usageError = 2;
constexpr int failure = 1;

// Hands the status back so that a caller can report and leave in a single return statement.
int fail(int status, const std::string& problem) {
  std::cerr << "deferro-mail: " << problem << "\n";
  return status;
}

// Matches exact lowercase names only. "delivered" yields nothing, because it is no mailbox of the
// host; listMessages tells it apart from a wrong name itself.
std::optional<host::MailboxKind> mailboxKindNamed(const std::string& name) {
  if (name == "inbox") return host::MailboxKind::inbox;
  if (name == "outbox") return host::MailboxKind::outbox;
  if (name == "drafts") return host::MailboxKind::drafts;
  if (name == "sent") return host::MailboxKind::sent;
  return std::nullopt;
}

// The inverse of mailboxKindNamed: a kind added to one has to be added to the other, or it prints
// as an empty name.
const char* nameOf(host::MailboxKind kind) {
  switch (kind) {
    case host::MailboxKind::inbox:
      return "inbox";
    case host::MailboxKind::outbox:
      return "outbox";
    case host::MailboxKind::drafts:
      return "drafts";
    case host::MailboxKind::sent:
      return "sent";
  }
  return "";
}

std::optional<std::string> readInput(const std::string& file) {
  // Standard input is read to its end and gives a text in any case, possibly an empty one; only a
  // named file can come back as nothing.
  if (file == "-")
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  return FileContents::read(file);
}

nlohmann::json headerOrNull(host::Message* message, std::string_view name) {
  // A missing value becomes null and an empty one stays a string, so a reader of the JSON can tell
  // them apart.
  auto value = message->headerFields()->firstValue(name);
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::string mailboxNameOf(host::Message* message) {
  host::Mailbox* mailbox = message->mailbox();
  return mailbox ? nameOf(mailbox->kind()) : "delivered";
}

nlohmann::json failureOf(host::Message* message) {
  auto reason = host::deliveryFailureOf(message);
  return reason ? nlohmann::json(*reason) : nlohmann::json(nullptr);
}

// A row of the list: the message's raw header texts and the date column the list shows.
nlohmann::json rowOf(host::Message* message, const std::string& id) {
  // The caller passes the ID because a message from the local drop is listed by its file name, not
  // by its stableID.
  return {{"id", id},
          {"mailbox", mailboxNameOf(message)},
          {"from", headerOrNull(message, "From")},
          {"to", headerOrNull(message, "To")},
          {"subject", headerOrNull(message, "Subject")},
          {"date", headerOrNull(message, "Date")},
          {"deferro_date", headerOrNull(message, "DeferroDate")},
          {"date_column", toUTF8(host::listDateColumn(message).text)},
          {"delivery_failure", failureOf(message)}};
}

std::string textOr(const nlohmann::json& value, const char* otherwise) {
  return value.is_string() ? value.get<std::string>() : otherwise;
}

void printRows(const std::vector<nlohmann::json>& rows, bool json) {
  if (json) {
    // An empty list is still valid JSON here, printed as []; the "(no messages)" line is for
    // people only.
    std::cout << nlohmann::json(rows).dump(2) << "\n";
    return;
  }
  if (rows.empty()) std::cout << "(no messages)\n";
  for (const nlohmann::json& row : rows) {
    std::cout << row["id"].get<std::string>() << "  " << row["date_column"].get<std::string>()
              << "  " << textOr(row["from"], "(no sender)") << "  "
              << textOr(row["subject"], "(no subject)") << "\n";
    if (row["delivery_failure"].is_string())
      std::cout << "    not delivered: " << row["delivery_failure"].get<std::string>() << "\n";
  }
}

// The local drop's messages, which no mailbox of the host holds.
std::vector<nlohmann::json> deliveredRows(const MailHome& home) {
  std::vector<std::pair<std::string, std::string>> files;  // name, path
  for (const char* part : {"/Delivered/new", "/Delivered/cur"}) {
    // A missing folder sets the error code and yields an empty iteration, so a home without
    // deliveries gives no rows instead of an exception.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(home.root + part, ignored))
      if (entry.is_regular_file()) files.emplace_back(entry.path().filename(), entry.path());
  }
  // Pairs compare by name first, which merges new and cur into one order. Maildir names
  // conventionally start with the delivery time, so older messages come first.
  std::sort(files.begin(), files.end());
  std::vector<nlohmann::json> rows;
  for (const auto& [name, path] : files) {
    auto bytes = FileContents::read(path);
    // A mail reader may move a file from new to cur after the listing, so a path that no longer
    // reads is passed over.
    if (!bytes) continue;
    if (auto message = host::Message::makeOutgoing(*bytes)) rows.push_back(rowOf(message, name));
  }
  return rows;
}

}  // namespace

int importMessage(const MailHome& home, const GlobalOptions& options, const std::string& file,
                  const std::string& mailbox) {
  auto kind = mailboxKindNamed(mailbox);
  if (!kind) return fail(usageError, "--mailbox " + mailbox + " is not inbox, outbox, drafts or sent");
  auto bytes = readInput(file);
  if (!bytes) return fail(usageError, "cannot read " + file);
  host::MessageReading reading = host::readMessage(*bytes);
  if (!reading) return fail(usageError, file + " is not an RFC 5322 message: " + reading.reason());

  if (auto problem = startHostOn(home, options)) return fail(failure, *problem);
  rt::AutoreleasePool pool;
  host::Outcome<rt::Ref<host::Message>> stored =
      host::MailStore::shared()->importMessage(*bytes, *kind);
  if (!stored) {
    stopHostSession();
    return fail(failure, "cannot store the message: " + stored.reason());
  }
  std::string id = (*stored)->stableID();
  std::cout << "imported " << id << " into " << mailbox << "\n";
  if (*kind == host::MailboxKind::outbox) {
    host::DeliveryQueue* queue = host::DeliveryQueue::shared();
    // Waits for the very pass requested here, so the outcome below is read only once that pass is
    // over.
    queue->waitForPass(queue->requestPass());
    // Looked up again by ID, since delivery may have moved the message, and its present mailbox
    // decides which line is printed.
    rt::Ref<host::Message> message = host::MailStore::shared()->messageWithID(id);
    host::Mailbox* now = message ? message->mailbox() : nullptr;
    if (now && now->kind() == host::MailboxKind::sent)
      std::cout << "delivered: it is in Sent now\n";
    else if (auto reason = host::deliveryFailureOf(message))
      std::cout << "not delivered, it stays in the Outbox: " << *reason << "\n";
    else
      std::cout << "waiting in the Outbox: " << toUTF8(host::listDateColumn(message).text) << "\n";
    if (now && now->kind() == host::MailboxKind::outbox)
      if (auto sender = runningHostSendsIt(home)) std::cout << *sender << "\n";
  }
  stopHostSession();
  // The status reports the import alone: a message that was stored but not delivered still gives
  // 0.
  return 0;
}

int listMessages(const MailHome& home, const GlobalOptions& options, const std::string& mailbox,
                 bool json) {
  auto kind = mailboxKindNamed(mailbox);
  if (!kind && mailbox != "delivered")
    return fail(usageError, mailbox + " is not outbox, sent, drafts, inbox or delivered");
  if (auto problem = startHostOn(home, options)) return fail(failure, *problem);
  rt::AutoreleasePool pool;
  std::vector<nlohmann::json> rows;
  if (kind) {
    for (const rt::Ref<host::Message>& message : host::MailStore::shared()->messagesIn(*kind))
      rows.push_back(rowOf(message, message->stableID()));
  } else {
    rows = deliveredRows(home);
  }
  printRows(rows, json);
  stopHostSession();
  return 0;
}

int showMessage(const MailHome& home, const GlobalOptions& options, const std::string& id,
                bool json) {
  if (auto problem = startHostOn(home, options)) return fail(failure, *problem);
  rt::AutoreleasePool pool;
  rt::Ref<host::Message> message = host::MailStore::shared()->messageWithID(id);
  // A message without a mailbox is answered like an unknown ID.
  if (!message || !message->mailbox()) {
    stopHostSession();
    return fail(failure, "no message has the ID " + id);
  }
  nlohmann::json headers = nlohmann::json::object();
  // Keeps the first of repeated fields: with two Received fields the JSON holds the upper one,
  // while the text output below prints both. Names are compared with their letter case.
  for (const host::HeaderField& field : message->headerFields()->fields())
    if (!headers.contains(field.name))
      headers[field.name] = host::decodedHeaderValue(field.rawValue);
  std::string headerDate = toUTF8(host::viewerHeaderDate(message)->string());
  if (json) {
    std::cout << nlohmann::json{{"id", id},
                                {"mailbox", mailboxNameOf(message)},
                                {"headers", headers},
                                {"header_date", headerDate},
                                {"delivery_failure", failureOf(message)}}
                     .dump(2)
              << "\n";
  } else {
    std::cout << "Date shown: " << headerDate << "\n";
    for (const host::HeaderField& field : message->headerFields()->fields())
      std::cout << field.name << ": " << host::decodedHeaderValue(field.rawValue) << "\n";
    if (auto reason = host::deliveryFailureOf(message))
      std::cout << "Not delivered: " << *reason << "\n";
    std::cout << "\n" << message->bodyText().value_or("") << "\n";
  }
  stopHostSession();
  return 0;
}

}  // namespace app
