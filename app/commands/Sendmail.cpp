// `deferro-mail sendmail`, also run as `sendmail`: the interface mail programs hand a finished
// message to. The message comes on standard input and is queued in the Outbox as import queues
// it, with the envelope its caller gives (the arguments, and with -t the message's own
// recipients) stored beside it; --later or a Deferro-Later header schedules it through the
// dialog. sendmail's options do not fit the parser of the other commands (-oi, -fADDR), so this
// command reads its own; its exit statuses are the ones sendmail's callers know.
#include <sysexits.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Exit.h"
#include "app/QueuedMessage.h"
#include "app/commands/Commands.h"
#include "host/transport/Envelope.h"

namespace app::commands::sendmail {
namespace {

std::vector<std::string> given;

constexpr const char* helpText =
    R"(Usage: deferro-mail [GLOBAL OPTIONS] sendmail [-t] [-i] [-f ADDR] [-F NAME] [--later WHEN] [--] [RECIPIENT...]
       sendmail [same options]   (the program run under the name sendmail; home: $DEFERRO_HOME)

Queues the message on standard input in the Outbox, as import does. The envelope is
sendmail's: without -t exactly the RECIPIENTs; with -t the message's To, Cc and Bcc as well.
Bcc never reaches the recipients. A message without From gets the account's address.

  -t           add the recipients of the message's To, Cc and Bcc
  -i, -oi      a line of a single "." does not end the message (without them it does)
  -f ADDR      send from the account of this address (any other address is refused)
  -F NAME      the sender's name, for a message without From
  --later WHEN schedule it: in:N(m|h|d), today:HH:MM, tomorrow:HH:MM, workday:HH:MM or
               at:TIME, answered in the schedule dialog as compose --later does; a
               "Deferro-Later: WHEN" header in the message does the same and is removed
  -v           --verbose: mirror the host's log to standard error
  -oem, -odb, -odi, -bm   accepted; they change nothing
  --           the arguments after it are recipients

Without a schedule the message leaves at once: a host that runs on the home sends it,
otherwise this command delivers it itself and says so.

Exit status (sysexits.h):
  0   queued (sent, or waiting in the Outbox)
  64  EX_USAGE: an option or WHEN that cannot be used, an unknown -f address, no recipient
  65  EX_DATAERR: the input is no message, its Deferro-Later does not read, or it cannot be
      scheduled as it is (more than plain text, no recipient in To or Cc)
  73  EX_CANTCREAT: the mail home is missing or cannot store the message
  75  EX_TEMPFAIL: the host could not start or schedule it now; try again
)";

struct Arguments {
  bool fromHeader = false;   // -t
  bool dotEndsInput = true;  // until -i or -oi
  bool verbose = false;
  bool help = false;
  std::string account, senderName, later;
  std::vector<std::string> recipients;
};

// The options of an argument list, or the one line that refuses it.
host::Outcome<Arguments> readArguments(const std::vector<std::string>& arguments) {
  Arguments read;
  std::size_t at = 0;
  // The value of an option given as "-fADDR" or "-f ADDR".
  auto valueOf = [&](const std::string& argument,
                     const std::string& option) -> host::Outcome<std::string> {
    if (argument.size() > option.size()) return argument.substr(option.size());
    if (at + 1 >= arguments.size()) return host::failure(option + " needs a value");
    return arguments[++at];
  };
  for (; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument == "--") {
      ++at;
      break;
    }
    if (argument.empty() || argument[0] != '-') break;
    if (argument == "-t") {
      read.fromHeader = true;
    } else if (argument == "-i" || argument == "-oi") {
      read.dotEndsInput = false;
    } else if (argument == "-oem" || argument == "-odb" || argument == "-odi" ||
               argument == "-bm") {
    } else if (argument == "-v") {
      read.verbose = true;
    } else if (argument == "--help" || argument == "-h") {
      read.help = true;
    } else if (argument.rfind("--later=", 0) == 0) {
      read.later = argument.substr(8);
    } else if (argument == "--later") {
      if (at + 1 >= arguments.size()) return host::failure("--later needs a WHEN");
      read.later = arguments[++at];
    } else if (argument.rfind("-f", 0) == 0) {
      auto value = valueOf(argument, "-f");
      if (!value) return value.failed();
      read.account = *value;
    } else if (argument.rfind("-F", 0) == 0) {
      auto value = valueOf(argument, "-F");
      if (!value) return value.failed();
      read.senderName = *value;
    } else {
      return host::failure("sendmail: " + argument + " is not an option this sendmail takes");
    }
  }
  for (; at < arguments.size(); ++at) {
    // An argument may hold a list ("a@example.org, b@example.org"), as sendmail reads it.
    std::string line = arguments[at];
    for (char& c : line)
      if (c == '\r' || c == '\n') c = ' ';
    auto addresses = host::envelopeRecipients("To: " + line + "\n\n");
    if (addresses.empty()) return host::failure("sendmail: " + arguments[at] + " is no address");
    for (const std::string& address : addresses) {
      if (!host::isDeliverableAddress(address))
        return host::failure("sendmail: " + address + " is no address mail can be sent to");
      read.recipients.push_back(address);
    }
  }
  return read;
}

// Standard input, up to a line of a single "." where that ends it.
std::string readMessage(bool dotEndsInput) {
  if (!dotEndsInput)
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  std::string bytes;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "." || line == ".\r") break;
    bytes += line;
    if (!std::cin.eof()) bytes += '\n';
  }
  return bytes;
}

void addOnce(std::vector<std::string>& list, const std::string& address) {
  for (const std::string& had : list)
    if (had == address) return;
  list.push_back(address);
}

}  // namespace

CLI::App* add(CLI::App& cli) {
  auto* command = cli.add_subcommand(
      "sendmail",
      "queue the message on standard input as sendmail does (-t, -i, -f, -F, --later WHEN); "
      "`deferro-mail sendmail --help` tells its options and sysexits exit statuses");
  // Its --help is its own, read with the rest of sendmail's options.
  command->set_help_flag();
  return command;
}

void takeArguments(std::vector<std::string> arguments) {
  given = std::move(arguments);
}

int run(const MailHome& home, const GlobalOptions& options) {
  auto arguments = readArguments(given);
  if (!arguments) return fail(arguments.reason(), EX_USAGE);
  if (arguments->help) {
    std::cout << helpText;
    return EX_OK;
  }
  GlobalOptions settings = options;
  settings.verbose = settings.verbose || arguments->verbose;

  std::string bytes = readMessage(arguments->dotEndsInput);
  if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
    return fail("standard input holds no message", EX_DATAERR);
  SendmailEnvelope envelope{{}, arguments->account, arguments->senderName};
  if (arguments->fromHeader)
    for (const std::string& address : host::headerRecipients(bytes))
      addOnce(envelope.recipients, address);
  for (const std::string& address : arguments->recipients) addOnce(envelope.recipients, address);
  for (const std::string& address : envelope.recipients)
    if (!host::isDeliverableAddress(address))
      return fail("the message's recipient " + address + " is no address mail can be sent to",
                  EX_DATAERR);

  QueueRequest request{std::move(bytes), "standard input", host::MailboxKind::outbox,
                       arguments->later, std::move(envelope)};
  switch (queueMessage(home, settings, std::move(request))) {
    case QueueResult::queued:
      return EX_OK;
    case QueueResult::usage:
      return EX_USAGE;
    case QueueResult::data:
      return EX_DATAERR;
    case QueueResult::cannotStore:
      return EX_CANTCREAT;
    case QueueResult::tryLater:
      return EX_TEMPFAIL;
  }
  return EX_TEMPFAIL;
}

}  // namespace app::commands::sendmail
