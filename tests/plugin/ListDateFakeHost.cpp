#include "tests/plugin/ListDateFakeHost.h"

#include <map>

#include "platform/foundation/NSDate.h"
#include "platform/runtime/NSObject.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/scheduling/NSString+VTAdditions.h"

namespace display_fakes {
namespace {

// Mailbox identifiers to identity objects, as MFMailAccount's class side answers them.
std::map<std::string, id>& identities() {
  static std::map<std::string, id> byIdentifier;
  return byIdentifier;
}

id mailboxUidForMailboxID(Class, SEL, id identifier) {
  auto found = identities().find(toUTF8(identifier));
  // Looking up with find adds no entry, so an identifier that is not registered, as after the
  // store has gone, gives nil.
  return found == identities().end() ? nil : found->second;
}

rt::Ref<FakeMailbox> makeMailbox(FakeAccount* account, const char* identifier) {
  auto mailbox = rt::make<FakeMailbox>();
  mailbox->account_ = account;
  mailbox->identifier = NSString::make(identifier);
  return mailbox;
}

}  // namespace

id FakeMailbox::account() const {
  return account_;
}

NSString* FakeMessage::firstHeaderForKey(NSString* key) const {
  // Other keys give null, and so does "Date" when the message was made with a nil header.
  return toUTF8(key) == "Date" ? dateHeader.get() : nullptr;
}

id FakeMessage::mailboxID() const {
  return mailbox_ ? mailbox_->identifier.get() : nil;
}

FakeMailStore::FakeMailStore() : account(rt::make<FakeAccount>()) {
  outbox = makeMailbox(account, "outbox-id");
  sent = makeMailbox(account, "sent-id");
  inbox = makeMailbox(account, "inbox-id");
  account->outbox = outbox;
  // The Outbox's identity is an object apart from the mailbox, whereas Sent and Inbox stand for
  // themselves; code that compares the Outbox mailbox itself with the looked-up identity finds no
  // match.
  account->outboxIdentity = rt::make<NSObject>();
  identities()["outbox-id"] = account->outboxIdentity;
  // The other mailboxes have identities of their own, so a wrong comparison shows.
  identities()["sent-id"] = sent;
  identities()["inbox-id"] = inbox;
}

FakeMailStore::~FakeMailStore() {
  identities().clear();
}

rt::Ref<FakeMessage> FakeMailStore::message(Box box, NSString* dateHeader) {
  auto message = rt::make<FakeMessage>();
  message->dateHeader = dateHeader;
  switch (box) {
    case Box::outbox:
      message->mailbox_ = outbox;
      break;
    case Box::sent:
      message->mailbox_ = sent;
      break;
    case Box::inbox:
      message->mailbox_ = inbox;
      break;
    case Box::none:
      break;
  }
  return message;
}

rt::Ref<NSString> mailDate(double instant) {
  return rt::Ref<NSString>(
      sel::mailHeaderStringFromDate(NSString::classObject(), NSDate::make(instant).get()));
}

}  // namespace display_fakes

using namespace display_fakes;

DEFERRO_IMPLEMENT(FakeMailbox, NSObject) {
  c.method<&FakeMailbox::account>(sel::account);
}

DEFERRO_IMPLEMENT(FakeAccount, NSObject) {
  c.method<&FakeAccount::outboxMailbox>(sel::outboxMailboxCreateIfNeeded)
      .method<&FakeAccount::outboxMailboxIdentity>(sel::outboxMailboxUidCreateIfNeeded);
}

DEFERRO_IMPLEMENT(FakeMessage, NSObject) {
  c.method<&FakeMessage::headers>(sel::headers)
      .method<&FakeMessage::firstHeaderForKey>(sel::firstHeaderForKey)
      .method<&FakeMessage::mailbox>(sel::mailbox)
      .method<&FakeMessage::mailboxID>(sel::mailboxID)
      .method<&FakeMessage::originalMessage>(sel::originalMessage);
}

DEFERRO_IMPLEMENT(FakeSnippetRow, NSObject) {
  // The row registers no mailbox or header selectors, so these are reached only through its
  // message.
  c.method<&FakeSnippetRow::snippetMessage>(sel::snippetMessage);
}

DEFERRO_IMPLEMENT(FakeThreadRow, NSObject) {
  c.method<&FakeThreadRow::newestMessage>(sel::newestMessage);
}

// The host's account class as 10.7 and 10.8 spell it, for its class side only.
DEFERRO_CLASS(MFMailAccount, NSObject) {
  c.classMethod<&display_fakes::mailboxUidForMailboxID>(sel::mailboxUidForMailboxID);
}
