/*
 * Holds one message's parsed headers, dates and place on disk, and reads its bytes from the file
 * whenever they are asked for. A message starts in make or makeOutgoing without a mailbox; settle
 * then ties it to a file, or to no mailbox once the file is gone. The place is kept as name_,
 * mailbox_ and inNew_ under the message's lock, and path, isAt and rawBytes work from these.
 */
#include "host/store/Message.h"

#include <cstdint>

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/store/MailAccount.h"
#include "host/store/Mailbox.h"
#include "host/store/MaildirNames.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/NSString.h"

namespace host {

// Registered at run time under the spellings of the release the host acts as.
Class Message::classObject() {
  return hostClass("Message");
}

rt::Ref<Message> Message::make(MessageLayout layout, double received) {
  auto headers = MessageHeaders::make(std::move(layout.fields), std::move(layout.lineBreak));
  auto message = headers ? rt::make<Message>() : nullptr;
  if (!message) return nullptr;
  message->headers_ = headers;
  std::optional<std::string> date = headers->firstValue("Date");
  // A Date that is missing or cannot be read falls back to the time received.
  message->dateSent_ = date ? headerDateSince1970(*date).value_or(received) : received;
  message->dateReceived_ = received;
  return message;
}

rt::Ref<Message> Message::makeOutgoing(std::string bytes) {
  MessageReading reading = readMessage(bytes);
  if (!reading) return nullptr;
  // Nothing was received, so the received date is 0, and so is the sent date when the bytes carry
  // no usable Date.
  auto message = make(std::move(*reading), 0);
  if (message) message->outgoingBytes_ = std::make_unique<std::string>(std::move(bytes));
  return message;
}

// Two messages can share a lock, so code that holds one must not take another message's, nor call
// a method that locks again.
std::mutex& Message::mutex() const {
  // A message's lock is held for a copy of a few words; sharing one among many messages costs
  // nothing measurable, and a mutex of its own would be most of a message's size.
  static constexpr std::size_t count = 64;
  // Never freed, so messages still in use while the process exits can lock.
  static auto* const locks = new std::mutex[count];
  // The shift drops low address bits that alignment leaves equal; addresses 1024 bytes apart (64
  // times 16) get the same lock.
  return locks[(reinterpret_cast<std::uintptr_t>(this) >> 4) % count];
}

MessageHeaders* Message::headers() const {
  return autoreleased(headerFields());
}

// The reference is taken under the lock, so the headers stay alive for the caller even if
// replaceHeaders swaps them meanwhile.
rt::Ref<MessageHeaders> Message::headerFields() const {
  std::lock_guard lock(mutex());
  return headers_;
}

Mailbox* Message::mailbox() const {
  std::lock_guard lock(mutex());
  return mailbox_;
}

NSString* Message::mailboxID() const {
  // Read once, so the test and the use see the same mailbox even if the message moves in between.
  Mailbox* holder = mailbox();
  return holder ? autoreleased(NSString::make(holder->identifier())) : nil;
}

MailAccount* Message::account() const {
  Mailbox* holder = mailbox();
  return holder ? holder->account() : nil;
}

NSString* Message::subject() const {
  std::optional<std::string> value = headerFields()->firstValue("Subject");
  return autoreleased(NSString::make(value.value_or("")));
}

NSString* Message::messageID() const {
  std::optional<std::string> value = headerFields()->firstValue("Message-ID");
  return value ? autoreleased(NSString::make(*value)) : nil;
}

// Still answers for a message in no mailbox, since settle keeps the ID in name_; empty for one
// that was never stored.
std::string Message::stableID() const {
  std::lock_guard lock(mutex());
  return std::string(maildirUniqueName(name_));
}

std::string Message::path() const {
  std::lock_guard lock(mutex());
  return mailbox_ ? mailbox_->part(inNew_ ? "new" : "cur") + "/" + name_ : std::string();
}

bool Message::isAt(std::string_view path) const {
  std::lock_guard lock(mutex());
  if (!mailbox_) return false;
  const std::string& folder = mailbox_->folder();
  std::string_view part = inNew_ ? "/new/" : "/cur/";
  // Compares piece by piece, without building the path. The length test comes first, so the three
  // pieces must cover the whole path exactly.
  return path.size() == folder.size() + part.size() + name_.size() && path.starts_with(folder) &&
         path.substr(folder.size(), part.size()) == part && path.ends_with(name_);
}

bool Message::isAt(const Mailbox* mailbox, bool inNew, std::string_view name) const {
  std::lock_guard lock(mutex());
  return mailbox_ == mailbox && mailbox && inNew_ == inNew && name_ == name;
}

std::optional<std::string> Message::rawBytes() const {
  std::string file = path();
  // The file is read without the lock, which other messages may be waiting for.
  if (!file.empty()) return FileContents::read(file);
  std::lock_guard lock(mutex());
  // A name without a mailbox means the stored file is gone, so there are no bytes to give. Without
  // a name the message was never stored, and the outgoing bytes answer, or an empty string.
  if (!name_.empty()) return std::nullopt;
  return outgoingBytes_ ? *outgoingBytes_ : std::string();
}

std::optional<std::string> Message::bodyText() const {
  std::optional<std::string> bytes = rawBytes();
  return bytes ? plainTextBody(*bytes) : std::nullopt;
}

void Message::settle(std::string id, std::string path, Mailbox* mailbox) {
  std::lock_guard lock(mutex());
  // The store names every file it holds "ID" or "ID:2,FLAGS", in cur/ or new/ of its mailbox.
  std::size_t slash = path.rfind('/');
  if (path.empty() || !mailbox || slash == std::string::npos) {
    name_ = std::move(id);
    mailbox_ = nullptr;
  } else {
    // "X/cur/ID:2,S" gives the name "ID:2,S" and inNew_ false, where X is the mailbox's folder;
    // the id argument matters only when there is no place.
    name_ = path.substr(slash + 1);
    mailbox_ = mailbox;
    inNew_ = path.compare(0, slash, mailbox->part("new")) == 0;
  }
  // Once settled, the file is the one source of the bytes, and the copy in memory is let go.
  outgoingBytes_.reset();
}

// Headers handed out before keep their old content, since the object is swapped and not changed.
void Message::replaceHeaders(rt::Ref<MessageHeaders> headers) {
  std::lock_guard lock(mutex());
  headers_ = std::move(headers);
}

DEFERRO_HOST_CLASS(Message) {
  return HostClassBuilder<Message>(spec)
      .method<&Message::headers>(sel::headers)
      .method<&Message::mailbox>(sel::mailbox)
      .method<&Message::mailboxID>(sel::mailboxID)
      .method<&Message::account>(sel::account)
      .method<&Message::subject>(sel::subject)
      .method<&Message::messageID>(sel::messageID)
      .method<&Message::originalMessage>(sel::originalMessage)
      .method<&Message::dateSentAsTimeIntervalSince1970>(sel::dateSentAsTimeIntervalSince1970)
      .method<&Message::dateReceivedAsTimeIntervalSince1970>(
          sel::dateReceivedAsTimeIntervalSince1970)
      .method<&Message::setDateSentTimeIntervalSince1970>(sel::setDateSentTimeIntervalSince1970)
      .method<&Message::setDateReceivedTimeIntervalSince1970>(
          sel::setDateReceivedTimeIntervalSince1970)
      .cls();
}

}  // namespace host
