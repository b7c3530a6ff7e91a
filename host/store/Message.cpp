#include "host/store/Message.h"

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/store/MailAccount.h"
#include "host/store/Mailbox.h"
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
  message->dateSent_ = date ? headerDateSince1970(*date).value_or(received) : received;
  message->dateReceived_ = received;
  return message;
}

rt::Ref<Message> Message::makeOutgoing(std::string bytes) {
  MessageReading reading = readMessage(bytes);
  if (!reading) return nullptr;
  auto message = make(std::move(*reading), 0);
  if (message) message->outgoingBytes_ = std::move(bytes);
  return message;
}

MessageHeaders* Message::headers() const {
  return autoreleased(headerFields());
}

rt::Ref<MessageHeaders> Message::headerFields() const {
  std::lock_guard lock(mutex_);
  return headers_;
}

Mailbox* Message::mailbox() const {
  std::lock_guard lock(mutex_);
  return mailbox_;
}

NSString* Message::mailboxID() const {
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

std::string Message::stableID() const {
  std::lock_guard lock(mutex_);
  return id_;
}

std::string Message::path() const {
  std::lock_guard lock(mutex_);
  return path_;
}

std::optional<std::string> Message::rawBytes() const {
  std::unique_lock lock(mutex_);
  if (id_.empty()) return outgoingBytes_;
  std::string file = path_;
  lock.unlock();
  if (file.empty()) return std::nullopt;
  return FileContents::read(file);
}

std::optional<std::string> Message::bodyText() const {
  std::optional<std::string> bytes = rawBytes();
  return bytes ? plainTextBody(*bytes) : std::nullopt;
}

void Message::settle(std::string id, std::string path, Mailbox* mailbox) {
  std::lock_guard lock(mutex_);
  id_ = std::move(id);
  path_ = std::move(path);
  mailbox_ = mailbox;
  outgoingBytes_.clear();
}

void Message::replaceHeaders(rt::Ref<MessageHeaders> headers) {
  std::lock_guard lock(mutex_);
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
