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
#include "app/commands/Commands.h"
#include "host/store/MailStore.h"
#include "host/store/MailboxNames.h"
#include "host/transport/LocalDropTransport.h"
#include "host/viewer/MessageList.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace app::commands::list {
namespace {

std::string mailbox = mailboxCommandName(host::MailboxKind::outbox);
bool json = false;

// A row of the list: the message's raw header texts and the date column the list shows.
nlohmann::json rowOf(host::Message* message, const std::string& id,
                     host::ListDateColumns& dateColumns) {
  return {{"id", id},
          {"mailbox", mailboxNameOf(message)},
          {"from", headerOrNull(message, "From")},
          {"to", headerOrNull(message, "To")},
          {"subject", headerOrNull(message, "Subject")},
          {"date", headerOrNull(message, "Date")},
          {"deferro_date", headerOrNull(message, "DeferroDate")},
          {"date_column", toUTF8(dateColumns(message).text)},
          {"delivery_failure", deliveryFailureOrNull(message)}};
}

std::string textOr(const nlohmann::json& value, const char* otherwise) {
  return value.is_string() ? value.get<std::string>() : otherwise;
}

void printRows(const std::vector<nlohmann::json>& rows) {
  if (json) {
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
  host::LocalDropFolders drop = host::localDropFoldersOf(home.root);
  for (const std::string& folder : {drop.arrived, drop.seen}) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
      if (entry.is_regular_file()) files.emplace_back(entry.path().filename(), entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<nlohmann::json> rows;
  host::ListDateColumns dateColumns;
  for (const auto& [name, path] : files) {
    auto bytes = FileContents::read(path);
    if (!bytes) continue;
    if (auto message = host::Message::makeOutgoing(*bytes))
      rows.push_back(rowOf(message, name, dateColumns));
  }
  return rows;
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
  choices.emplace_back(host::deliveredCommandName);
  command->add_option("MAILBOX", mailbox, "outbox (the default), sent, drafts, inbox or delivered")
      ->check(CLI::IsMember(choices));
  command->add_flag("--json", json,
                    "as JSON: id, mailbox, from, to, subject, date, deferro_date (the raw "
                    "header texts, or null), date_column, delivery_failure");
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  auto session = startHostOn(home, options, host::HostRole::looksOnly);
  if (!session) return fail(session.reason());
  rt::AutoreleasePool pool;
  std::vector<nlohmann::json> rows;
  // Without a mailbox of that name, the parser took the local drop's.
  if (auto kind = host::mailboxKindNamed(mailbox)) {
    host::ListDateColumns dateColumns;
    for (const rt::Ref<host::Message>& message : host::MailStore::shared()->messagesIn(*kind))
      rows.push_back(rowOf(message, message->stableID(), dateColumns));
  } else {
    rows = deliveredRows(home);
  }
  printRows(rows);
  return exitSuccess;
}

}  // namespace app::commands::list
