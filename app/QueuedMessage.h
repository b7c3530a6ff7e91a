// Queuing a message that arrives whole, from a file (import) or from a program that hands it to
// `sendmail`: checked before the host starts, so that a message that cannot be queued as asked
// leaves nothing behind; stored in the Outbox to leave at once; or, with a WHEN, scheduled as a
// person schedules it, by reopening it in a compose window and answering the schedule dialog,
// so that the plug-in computes the date and stamps both schedule headers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/MailHome.h"
#include "app/Options.h"
#include "host/store/Mailbox.h"

namespace app {

// The header a program can set to schedule the message it hands over, as --later does.
inline constexpr const char* laterHeaderName = "Deferro-Later";

// What a message handed to sendmail brings besides its bytes.
struct SendmailEnvelope {
  // Exactly these, whatever the header says (the caller has read -t into them).
  std::vector<std::string> recipients;
  // -f: the account whose address this is; empty for the home's first account.
  std::string accountAddress;
  // -F: the sender's name, for a message without From.
  std::string senderName;
};

struct QueueRequest {
  std::string bytes;
  std::string source;  // how the messages name the input: a file, or standard input
  host::MailboxKind mailbox = host::MailboxKind::outbox;
  std::string later;  // --later's WHEN; empty when not given
  std::optional<SendmailEnvelope> sendmail;
};

// Why a message was not queued, as sendmail's callers tell the cases apart.
enum class QueueResult {
  queued,
  usage,        // the command line asks for what cannot be done
  data,         // the message cannot be queued as it is
  cannotStore,  // the home cannot take it
  tryLater,     // the host could not do it now
};

// Queues the message as the request says, telling on standard output where it went and, on a
// refusal, why on standard error in one line.
QueueResult queueMessage(const MailHome& home, const GlobalOptions& options, QueueRequest request);

}  // namespace app
