// Small stand-ins for the host's mail objects, shared by the list and header date tests: one
// account with an Outbox, a Sent mailbox and an Inbox, messages with a Date header, and row
// objects that stand for a message, as the host's list rows and viewer hand them to the hooks.
#pragma once

#include <string>

#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace display_fakes {

struct FakeAccount;

// The account does not retain its mailboxes' owner, so no cycle keeps them alive.
struct FakeMailbox : NSObject {
  DEFERRO_OBJECT(FakeMailbox, NSObject);
  FakeAccount* account_ = nullptr;
  rt::Ref<NSString> identifier;  // what messages give as their mailboxID

  id account() const;
};

// Answers _outboxMailboxCreateIfNeeded: with its Outbox, and _outboxMailboxUidCreateIfNeeded:
// (10.7, 10.8) with the Outbox's identity object, which +[MFMailAccount mailboxUidForMailboxID:]
// also gives for the Outbox's identifier.
struct FakeAccount : NSObject {
  DEFERRO_OBJECT(FakeAccount, NSObject);
  rt::Ref<FakeMailbox> outbox;
  rt::Ref<NSObject> outboxIdentity;

  id outboxMailbox(BOOL create) const { return outbox.get(); }
  id outboxMailboxIdentity(BOOL create) const { return outboxIdentity.get(); }
};

// A message: its own headers (it answers firstHeaderForKey:), its mailbox, the identifier of
// that mailbox, and itself as the viewer's original message. `viewerText` is the host's header
// date text for it, which the fake header controller shows.
struct FakeMessage : NSObject {
  DEFERRO_OBJECT(FakeMessage, NSObject);
  rt::Ref<NSString> dateHeader;
  rt::Ref<FakeMailbox> mailbox_;
  rt::Ref<NSString> viewerText;

  id headers() { return this; }
  NSString* firstHeaderForKey(NSString* key) const;
  id mailbox() const { return mailbox_.get(); }
  id mailboxID() const;
  id originalMessage() { return this; }
};

// Row objects that stand for a message: a conversation row's snippet, and a thread's newest.
struct FakeSnippetRow : NSObject {
  DEFERRO_OBJECT(FakeSnippetRow, NSObject);
  rt::Ref<FakeMessage> message;
  id snippetMessage() const { return message.get(); }
};

struct FakeThreadRow : NSObject {
  DEFERRO_OBJECT(FakeThreadRow, NSObject);
  rt::Ref<FakeMessage> message;
  id newestMessage() const { return message.get(); }
};

enum class Box { outbox, sent, inbox, none };

// One account and its three mailboxes; the Outbox's identity is registered for
// +[MFMailAccount mailboxUidForMailboxID:] while the store lives.
class FakeMailStore {
 public:
  FakeMailStore();
  ~FakeMailStore();

  // A message in the mailbox (none: in no mailbox) whose Date header is `dateHeader` (nil:
  // none).
  rt::Ref<FakeMessage> message(Box box, NSString* dateHeader);

  rt::Ref<FakeAccount> account;
  rt::Ref<FakeMailbox> outbox, sent, inbox;
};

// The mail date form of a moment, as the plug-in writes it into Date headers.
rt::Ref<NSString> mailDate(double instant);

}  // namespace display_fakes
