// One message: an RFC 5322 file in a mailbox, or an outgoing message the compose back end has
// built and nothing has stored yet. The store keeps one object per stored file while it holds
// it (MailStore.h says how long), whichever mailbox the file moves to. Every method may be called
// from any thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "host/classes/MailSelectors.h"
#include "host/store/MessageHeaders.h"
#include "platform/runtime/Objc.h"

namespace host {

struct MailAccount;
struct Mailbox;
class MailStore;

struct Message : NSObject {
  DEFERRO_OBJECT(Message, NSObject);

  // An outgoing message of `bytes`, which must read as a message (readMessage). Null when the
  // bytes do not, or the release the host acts as lacks the message or headers class.
  static rt::Ref<Message> makeOutgoing(std::string bytes);

  MessageHeaders* headers() const;  // autoreleased: a rewrite of the file replaces it
  Mailbox* mailbox() const;         // nil while no mailbox holds it
  NSString* mailboxID() const;
  MailAccount* account() const;
  NSString* subject() const;    // empty when it has none
  NSString* messageID() const;  // nil when it has none
  // The viewer is shown the message itself.
  Message* originalMessage() { return this; }

  // Seconds since 1970, kept on the object and never written into the file: sent from its Date
  // header (else when it was stored), received from when it was stored. Dates set here are
  // kept by the store beside the mailbox when it lets the object go (MailStore.h).
  double dateSentAsTimeIntervalSince1970() const { return dateSent_.load(); }
  double dateReceivedAsTimeIntervalSince1970() const { return dateReceived_.load(); }
  void setDateSentTimeIntervalSince1970(double seconds) {
    dateSent_.store(seconds);
    datesSet_.store(true);
  }
  void setDateReceivedTimeIntervalSince1970(double seconds) {
    dateReceived_.store(seconds);
    datesSet_.store(true);
  }
  // Whether a date was set on the object, so that reading the file again would not give it.
  bool datesSet() const { return datesSet_.load(); }

  // The maildir unique name (the file's name before ":2,"), which stays through moves; empty
  // until the message is stored.
  std::string stableID() const;
  // The file; empty while no mailbox holds it.
  std::string path() const;
  // Whether the file is `path`, or `name` in new/ or cur/ of the mailbox, without making a path.
  bool isAt(std::string_view path) const;
  bool isAt(const Mailbox* mailbox, bool inNew, std::string_view name) const;
  // The file's bytes, or the outgoing message's; nothing when the file cannot be read.
  std::optional<std::string> rawBytes() const;
  // The decoded text of its first plain-text part.
  std::optional<std::string> bodyText() const;
  // The header fields, for C++ callers.
  rt::Ref<MessageHeaders> headerFields() const;

 private:
  friend class MailStore;

  // A message of these fields, received (and, without a Date that reads, sent) at `received`.
  static rt::Ref<Message> make(MessageLayout layout, double received);
  // Where the store holds the message now; a null mailbox when no folder does.
  void settle(std::string id, std::string path, Mailbox* mailbox);
  void replaceHeaders(rt::Ref<MessageHeaders> headers);
  // The dates as the file gives them, or as they were kept for it.
  void setStoredDates(double sent, double received) {
    dateSent_.store(sent);
    dateReceived_.store(received);
  }

  // The store holds every message of the Outbox in memory, so the object is kept small: a mutex
  // shared with other messages, and the file as its name alone, the folder being the mailbox's.
  std::mutex& mutex() const;
  std::string name_;  // the file's name in its part of the maildir; its ID while in no mailbox
  Mailbox* mailbox_ = nullptr;  // mailboxes live as long as their store
  bool inNew_ = false;          // in new/ rather than cur/
  rt::Ref<MessageHeaders> headers_;
  // Of a message never stored; a stored one is read from its file.
  std::unique_ptr<std::string> outgoingBytes_;
  std::atomic<double> dateSent_{0};
  std::atomic<double> dateReceived_{0};
  std::atomic<bool> datesSet_{false};
};

}  // namespace host
