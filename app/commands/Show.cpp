// `deferro-mail show`: one message by its ID, its headers, the viewer's header date, and its
// text.
#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Exit.h"
#include "app/HostSession.h"
#include "app/MessageIds.h"
#include "app/MessageJson.h"
#include "app/commands/Commands.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/store/MailStore.h"
#include "host/store/MessageParsing.h"
#include "host/viewer/MessageViewer.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace app::commands::show {
namespace {

// The parser stores the command line's ID here and --json in the flag below, through the
// references that add hands it. They live at namespace scope because add has returned before
// parsing starts, and print reads them later still.
std::string id;
bool json = false;

// Prints the message on the host started for it; the host has stopped when this returns.
host::Outcome<> print(const MailHome& home, const GlobalOptions& options) {
  auto session = startHostOn(home, options, host::HostRole::looksOnly);
  if (!session) return session.failed();
  // Declared after the session so that it is destroyed first: autoreleased objects are released
  // while the host still runs. Moving it above the session would reverse that.
  rt::AutoreleasePool pool;
  auto named = messageNamed(*host::MailStore::shared(), id);
  if (!named) return named.failed();
  rt::Ref<host::Message> message = *named;
  nlohmann::json headers = nlohmann::json::object();
  // Only the JSON form uses this object. A JSON object holds one value per name, so of three
  // Received fields the first stays and the other two are skipped. The name test is
  // case-sensitive, and the object sorts its keys, so the message's own field order is lost here.
  for (const host::HeaderField& field : message->headerFields()->fields())
    if (!headers.contains(field.name))
      headers[field.name] = host::decodedHeaderValue(field.rawValue);
  std::string headerDate = toUTF8(host::viewerHeaderDate(message)->string());
  if (json) {
    // dump throws on a string that is not valid UTF-8, so the decoded headers and the date have to
    // be UTF-8 by now.
    std::cout << nlohmann::json{{"id", message->stableID()},
                                {"mailbox", mailboxNameOf(message)},
                                {"headers", headers},
                                {"header_date", headerDate},
                                {"delivery_failure", deliveryFailureOrNull(message)},
                                {"delivery_state", deliveryStateOrNull(message)}}
                     .dump(2)
              << "\n";
  } else {
    std::cout << "Date shown: " << headerDate << "\n";
    // Walks the fields again instead of using the object above, so repeated headers all appear, in
    // the message's order.
    for (const host::HeaderField& field : message->headerFields()->fields())
      std::cout << field.name << ": " << host::decodedHeaderValue(field.rawValue) << "\n";
    if (auto failure = deliveryFailureText(message))
      std::cout << "Not delivered: " << *failure << "\n";
    // A message without body text prints as an empty text, not as a failure.
    std::cout << "\n" << message->bodyText().value_or("") << "\n";
  }
  return {};
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "show",
      "one message by its ID: its headers, the date its viewer header shows, its text, and for "
      "a failed delivery the server's reply and whether it is tried again (when) or waits for "
      "retry");
  command
      ->add_option(
          "ID", id,
          "the ID that list and import print, or any prefix of it that no other ID begins with")
      ->required();
  command->add_flag("--json", json,
                    "as JSON: id, mailbox, headers (name to first value), header_date, "
                    "delivery_failure (the reason, with the server's reply), delivery_state "
                    "{kind, tries, next_try, next_try_local, retry_asked} or null");
  return command;
}

int run(const MailHome& home, const GlobalOptions& options) {
  return exitStatusOf(print(home, options));
}

}  // namespace app::commands::show
