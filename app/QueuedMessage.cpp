#include "app/QueuedMessage.h"

#include <algorithm>
#include <iostream>

#include "app/ComposeWindow.h"
#include "app/Exit.h"
#include "app/HostSession.h"
#include "app/MailboxChoices.h"
#include "app/WhenAnswer.h"
#include "host/compose/Compose.h"
#include "host/delivery/DeliveryFailures.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/store/MailStore.h"
#include "host/store/MessageParsing.h"
#include "host/store/StoredEnvelope.h"
#include "host/transport/Envelope.h"
#include "host/viewer/MessageList.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/TimeZoneRules.h"
#include "platform/runtime/Objc.h"

namespace app {
namespace {

QueueResult refuse(QueueResult result, const std::string& reason) {
  warn(reason);
  return result;
}

std::string lineBreakOf(std::string_view bytes) {
  std::size_t newline = bytes.find('\n');
  return newline != std::string_view::npos && newline > 0 && bytes[newline - 1] == '\r' ? "\r\n"
                                                                                        : "\n";
}

bool sameAddress(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The account that sends: the one of the address -f names, else the home's first.
host::MailAccount* sendingAccount(const std::string& address) {
  host::MailStore* store = host::MailStore::shared();
  if (address.empty()) return store->defaultAccount();
  for (const auto& account : store->accounts())
    for (const std::string& own : account->emailAddresses())
      if (sameAddress(own, address)) return account;
  return nullptr;
}

std::string fromValue(const std::string& name, const std::string& address,
                      const std::string& lineBreak) {
  if (name.empty()) return " " + address;
  bool ascii = std::all_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
  if (!ascii) return host::encodedHeaderValue("From", name, lineBreak) + " <" + address + ">";
  std::string quoted;
  for (char c : name) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return " \"" + quoted + "\" <" + address + ">";
}

// The bytes as they are stored: without the schedule header, which has been read, and without
// any envelope the input carried, which only sendmail's own command line may set; for sendmail,
// with a sender and a date where the message has none, and with its envelope.
std::string asStored(const std::string& bytes, const QueueRequest& request,
                     host::MailAccount* account) {
  std::vector<host::HeaderField> added;
  if (request.sendmail) {
    std::string lineBreak = lineBreakOf(bytes);
    std::vector<std::string> addresses = account->emailAddresses();
    std::string address = addresses.empty() ? "" : addresses.front();
    if (!host::headerValue(bytes, "From"))
      added.push_back({"From", fromValue(request.sendmail->senderName, address, lineBreak)});
    if (!host::headerValue(bytes, "Date")) {
      double now = Clock::now();
      added.push_back({"Date", " " + host::headerDateText(
                                         now + Clock::referenceDateFrom1970,
                                         ProcessSettings::defaultTimeZone()->secondsFromGMT(now))});
    }
    std::string to;
    for (const std::string& recipient : request.sendmail->recipients)
      to += (to.empty() ? " <" : "," + lineBreak + " <") + recipient + ">";
    added.push_back({std::string(host::storedSenderField), " <" + address + ">"});
    added.push_back({std::string(host::storedRecipientsField), to});
  }
  // A message without From gets one before it is read as a message, since readMessage wants a
  // From or a Date; so it is spliced in first.
  std::string withFrom = bytes;
  if (!added.empty() && added.front().name == "From") {
    withFrom = "From:" + added.front().rawValue + lineBreakOf(bytes) + bytes;
    added.erase(added.begin());
  }
  auto rewritten = host::withHeaderFields(
      withFrom, {laterHeaderName, host::storedSenderField, host::storedRecipientsField}, added);
  return rewritten ? *rewritten : withFrom;
}

// Where the message went, once the delivery pass that queuing started is over.
void tellWhereItWent(const MailHome& home, const std::string& id) {
  host::DeliveryQueue* queue = host::DeliveryQueue::shared();
  queue->waitForPass(queue->requestPass());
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

QueueResult storeNow(const MailHome& home, const GlobalOptions& options,
                     const QueueRequest& request) {
  auto session = startHostOn(home, options);
  if (!session) return refuse(QueueResult::tryLater, session.reason());
  rt::AutoreleasePool pool;
  host::MailAccount* account =
      sendingAccount(request.sendmail ? request.sendmail->accountAddress : "");
  if (!account)
    return refuse(QueueResult::usage,
                  "-f " + request.sendmail->accountAddress + " is the address of no account here");
  // Only sendmail's own command line sets an envelope: one the input brings is dropped in any
  // mailbox, since a draft reopened from Drafts would send to it.
  std::string bytes = request.bytes;
  if (request.mailbox == host::MailboxKind::outbox)
    bytes = asStored(request.bytes, request, account);
  else if (auto withoutEnvelope = host::withoutStoredEnvelope(request.bytes))
    bytes = std::move(*withoutEnvelope);
  auto stored = host::MailStore::shared()->importMessage(bytes, account->mailbox(request.mailbox));
  if (!stored)
    return refuse(QueueResult::cannotStore, "cannot store the message: " + stored.reason());
  std::string id = (*stored)->stableID();
  std::cout << "imported " << id << " into " << mailboxCommandName(request.mailbox) << "\n";
  if (request.mailbox == host::MailboxKind::outbox) tellWhereItWent(home, id);
  return QueueResult::queued;
}

// Stored as a draft, reopened and scheduled through the dialog; the reopened draft gives way to
// the message the window builds, as it does for a person.
QueueResult storeLater(const MailHome& home, const GlobalOptions& options,
                       const QueueRequest& request, const WhenAnswer& when) {
  std::optional<QueueResult> refused;
  int status = inComposeWindow(
      home, options,
      [&]() -> OpenedEditor {
        host::MailAccount* account =
            sendingAccount(request.sendmail ? request.sendmail->accountAddress : "");
        if (!account) {
          refused = QueueResult::usage;
          return host::failure("-f " + request.sendmail->accountAddress +
                               " is the address of no account here");
        }
        auto stored = host::MailStore::shared()->importMessage(
            asStored(request.bytes, request, account), account->mailbox(host::MailboxKind::drafts));
        if (!stored) {
          refused = QueueResult::cannotStore;
          return host::failure("cannot store the message: " + stored.reason());
        }
        return editorOrNone(host::reopenCompose(*stored));
      },
      ScheduleLater{when});
  if (refused) return *refused;
  return status == exitSuccess ? QueueResult::queued : QueueResult::tryLater;
}

}  // namespace

QueueResult queueMessage(const MailHome& home, const GlobalOptions& options, QueueRequest request) {
  bool outbox = request.mailbox == host::MailboxKind::outbox;
  // The store takes older forms too (an mbox From line, a space before a colon) and puts them
  // right; every step here works on what it will hold, so that a field that only reads once put
  // right is dropped or read like any other.
  auto received = host::receivedForm(request.bytes);
  if (!received)
    return refuse(QueueResult::data,
                  request.source + " is not an RFC 5322 message: " + received.reason());
  request.bytes = std::move(*received);
  // Read as it will be stored: a message that sendmail gives a From must read once it has one.
  std::string probe = request.bytes;
  if (request.sendmail && !host::headerValue(probe, "From"))
    probe = "From: nobody@example.invalid" + lineBreakOf(probe) + probe;
  host::MessageReading reading = host::readMessage(probe);
  if (!reading)
    return refuse(QueueResult::data,
                  request.source + " is not an RFC 5322 message: " + reading.reason());

  std::string later = request.later, laterSource = "--later";
  if (auto header = host::headerValue(probe, laterHeaderName); header && outbox) {
    // The command line, which the person typed last, wins over the header.
    if (later.empty()) later = *header, laterSource = std::string(laterHeaderName) + ":";
  }
  if (later.empty()) {
    if (request.sendmail && request.sendmail->recipients.empty())
      return refuse(QueueResult::usage,
                    "no recipient: the command line names none (and with -t, neither does the "
                    "message's To, Cc or Bcc)");
    if (auto openable = mayOpen(home); !openable)
      return refuse(QueueResult::cannotStore, openable.reason());
    return storeNow(home, options, request);
  }

  QueueResult fromWhen = laterSource == "--later" ? QueueResult::usage : QueueResult::data;
  if (!outbox) return refuse(QueueResult::usage, "--later schedules into the Outbox only");
  auto when = readWhen(later, laterSource);
  if (!when) return refuse(fromWhen, when.reason());
  if (std::holds_alternative<CancelDialog>(*when))
    return refuse(fromWhen, laterSource +
                                " cancel: a message handed over is scheduled or sent, "
                                "never dropped; give a time, or no schedule to send "
                                "it at once");
  if (request.sendmail && request.sendmail->recipients.empty())
    return refuse(QueueResult::usage,
                  "no recipient: the command line names none (and with -t, neither does the "
                  "message's To, Cc or Bcc)");
  // The compose window the message is scheduled through keeps all of it (its MIME parts, every
  // header field) and changes nothing, but it sends only with a recipient in To, Cc or Bcc.
  std::string window = "To: " + host::headerValue(probe, "To").value_or("") +
                       "\nCc: " + host::headerValue(probe, "Cc").value_or("") +
                       "\nBcc: " + host::headerValue(probe, "Bcc").value_or("") + "\n\n";
  auto shown = host::envelopeRecipients(window);
  if (std::none_of(shown.begin(), shown.end(), host::isDeliverableAddress))
    return refuse(QueueResult::data,
                  "a scheduled message goes through a compose window, which needs a recipient "
                  "in To, Cc or Bcc; this message has none");
  if (auto openable = mayOpen(home); !openable)
    return refuse(QueueResult::cannotStore, openable.reason());
  return storeLater(home, options, request, *when);
}

}  // namespace app
