/*
 * Builds an account over its settings dictionary and folder, and answers the host's selectors for
 * it. Construction is all or nothing: if the account or one of its mailboxes cannot be made, the
 * caller gets null. Name and addresses are looked up in the settings at each call, not cached.
 */
#include "host/store/MailAccount.h"

#include <filesystem>

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/store/MailStore.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

namespace host {
namespace {

// The host's mailbox objects answer for their unique identifiers too.
id mailboxUidForMailboxID(Class, SEL, id identifier) {
  // Nil also when no store has been set yet or the identifier is not a string.
  MailStore* store = MailStore::shared();
  NSString* text = rt::dynamicCast<NSString>(identifier);
  return store && text ? store->mailboxWithID(text->utf8()) : nil;
}

}  // namespace

// Registered at run time under the spellings of the release the host acts as.
Class MailAccount::classObject() {
  return hostClass("MailAccount");
}

rt::Ref<MailAccount> MailAccount::make(NSDictionary* settings, std::string folder) {
  auto account = rt::make<MailAccount>();
  if (!account) return nullptr;
  account->settings_ = settings;
  account->folder_ = std::move(folder);
  for (MailboxKind kind : everyMailboxKind) {
    auto mailbox = Mailbox::make(account, kind);
    if (!mailbox) return nullptr;
    // The kind's value is the index, so the values must stay below the number of kinds in
    // everyMailboxKind.
    account->mailboxes_[static_cast<std::size_t>(kind)] = mailbox;
  }
  return account;
}

NSString* MailAccount::displayName() const {
  return rt::dynamicCast<NSString>(settings_->objectForKey("AccountName"_ns));
}

// Entries that are not strings are skipped; a missing list gives an empty vector, which callers
// must expect.
std::vector<std::string> MailAccount::emailAddresses() const {
  std::vector<std::string> addresses;
  if (auto* list = rt::dynamicCast<NSArray>(settings_->objectForKey("EmailAddresses"_ns)))
    for (NSUInteger index = 0; index < list->count(); ++index)
      if (auto* address = rt::dynamicCast<NSString>(list->objectAtIndex(index)))
        addresses.push_back(address->utf8());
  return addresses;
}

// "/mail/Work" gives "Work"; a folder ending in a slash would give an empty prefix.
std::string MailAccount::identifierPrefix() const {
  return std::filesystem::path(folder_).filename().string();
}

Mailbox* MailAccount::outboxMailboxCreateIfNeeded(BOOL create) const {
  Mailbox* outbox = mailbox(MailboxKind::outbox);
  // Why the folders could not be made is dropped here: the caller sees only nil.
  if (create) return outbox->makeFolders() ? outbox : nil;
  return outbox->hadFolders() ? outbox : nil;
}

DEFERRO_HOST_CLASS(MailAccount) {
  return HostClassBuilder<MailAccount>(spec)
      .classMethod<&mailboxUidForMailboxID>(sel::mailboxUidForMailboxID)
      .method<&MailAccount::displayName>(sel::displayName)
      .method<&MailAccount::outboxMailboxCreateIfNeeded>(sel::outboxMailboxCreateIfNeeded)
      .method<&MailAccount::outboxMailboxCreateIfNeeded>(sel::outboxMailboxUidCreateIfNeeded)
      .cls();
}

}  // namespace host
