// A mail account as the host's preferences describe it (one dictionary of the `MailAccounts`
// default), with its four mailboxes in its folder. Every key of the dictionary stays available
// through `settings`, for the parts of the host that deliver for the account.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/classes/MailSelectors.h"
#include "host/store/Mailbox.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/runtime/Objc.h"

namespace host {

struct MailAccount : NSObject {
  DEFERRO_OBJECT(MailAccount, NSObject);

  // An account over `folder` (absolute), its mailboxes made as objects but not on disk. Null when
  // the release the host acts as lacks the account or the mailbox class.
  static rt::Ref<MailAccount> make(NSDictionary* settings, std::string folder);

  // The `AccountName` of the settings.
  NSString* displayName() const;
  NSDictionary* settings() const { return settings_; }
  // The `EmailAddresses` of the settings, as UTF-8.
  std::vector<std::string> emailAddresses() const;
  const std::string& folder() const { return folder_; }
  // The first part of its mailboxes' identifiers: the name of its folder.
  std::string identifierPrefix() const;

  Mailbox* mailbox(MailboxKind kind) const { return mailboxes_[static_cast<std::size_t>(kind)]; }

  // The Outbox; with `create`, its folders are made again if they went missing, otherwise nil
  // is the answer while they are missing. The host's mailbox object stands for its identity too,
  // so both selectors answer it.
  Mailbox* outboxMailboxCreateIfNeeded(BOOL create) const;

 private:
  rt::Ref<NSDictionary> settings_;
  std::string folder_;
  std::array<rt::Ref<Mailbox>, std::size(everyMailboxKind)> mailboxes_;
};

}  // namespace host
