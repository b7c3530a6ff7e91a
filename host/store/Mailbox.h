// One mailbox of an account: a maildir folder (cur/, new/, tmp/) of RFC 5322 files. There is one
// object per mailbox for the life of its store, so mailboxes compare by identity.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "host/classes/MailSelectors.h"
#include "host/store/MailboxNames.h"
#include "host/support/Outcome.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"

namespace host {

struct MailAccount;

struct Mailbox : NSObject {
  DEFERRO_OBJECT(Mailbox, NSObject);

  // Null when the release the host acts as has no such class.
  static rt::Ref<Mailbox> make(MailAccount* account, MailboxKind kind);

  MailAccount* account() const { return account_; }
  MailboxKind kind() const { return kind_; }
  NSString* displayName() const;
  // The identifier that +[MailAccount mailboxUidForMailboxID:] takes, such as "Local/Outbox":
  // the account's folder name and the mailbox's.
  const std::string& identifier() const { return identifier_; }

  // The maildir, and its parts: "cur", "new" or "tmp".
  const std::string& folder() const { return folder_; }
  std::string part(const char* name) const { return folder_ + "/" + name; }

  // Looks at the disk, and remembers what it found.
  bool hasFolders() const;
  // What the last look (or making them) found: the list asks for every row, so the answer
  // cannot cost a look at the disk. The store looks again at every rescan.
  bool hadFolders() const { return hadFolders_.load(std::memory_order_relaxed); }
  // The folders are there but may not be used (the store found them unsafe): the mailbox counts
  // as one without folders until the next look.
  void markUnusable() const { hadFolders_.store(false, std::memory_order_relaxed); }
  // Makes the maildir and its parts (0700) where missing; the failure says why it could not.
  Outcome<> makeFolders() const;

 private:
  MailAccount* account_ = nullptr;  // the account keeps its mailboxes
  MailboxKind kind_ = MailboxKind::inbox;
  std::string folder_;
  std::string identifier_;
  rt::Ref<NSString> displayName_;
  mutable std::atomic<bool> hadFolders_{false};
};

}  // namespace host
