/*
 * Derives a mailbox's folder, identifier and shown name from its account and kind, and checks or
 * makes its maildir on disk. Both the check and the making leave their result in one atomic flag,
 * which other threads can read without touching the disk. The class is registered through a
 * builder that binds the account and the shown name to selectors.
 */
#include "host/Mailbox.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/HostClassBuilder.h"
#include "host/HostClasses.h"
#include "host/MailAccount.h"
#include "platform/foundation/NSString.h"

namespace host {
namespace {

struct MailboxNames {
  const char* folder;  // without ".maildir"
  const char* shown;
};

MailboxNames namesOf(MailboxKind kind) {
  switch (kind) {
    case MailboxKind::inbox:
      return {"INBOX", "Inbox"};
    case MailboxKind::outbox:
      return {"Outbox", "Outbox"};
    case MailboxKind::drafts:
      return {"Drafts", "Drafts"};
    case MailboxKind::sent:
      return {"Sent", "Sent"};
  }
  // Reached only by a value outside the enumeration; it is treated as the inbox.
  return {"INBOX", "Inbox"};
}

constexpr const char* maildirParts[] = {"cur", "new", "tmp"};
constexpr mode_t privateFolder = 0700;

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> makeFolder(const std::string& path) {
  // A folder that exists already counts as made, also when another process made it meanwhile; a
  // plain file of that name does not.
  if (::mkdir(path.c_str(), privateFolder) == 0 || (errno == EEXIST && isFolder(path)))
    return std::nullopt;
  return "cannot make the mail folder " + path + ": " + std::strerror(errno);
}

}  // namespace

// Registered at run time under the spellings of the release the host acts as.
Class Mailbox::classObject() {
  return hostClass("Mailbox");
}

rt::Ref<Mailbox> Mailbox::make(MailAccount* account, MailboxKind kind) {
  auto mailbox = rt::make<Mailbox>();
  if (!mailbox) return nullptr;
  MailboxNames names = namesOf(kind);
  mailbox->account_ = account;
  mailbox->kind_ = kind;
  // For an account with the prefix "Local", the Outbox lies in "Outbox.maildir" and is identified
  // as "Local/Outbox", without the suffix.
  mailbox->folder_ = account->folder() + "/" + names.folder + ".maildir";
  mailbox->identifier_ = account->identifierPrefix() + "/" + names.folder;
  mailbox->displayName_ = NSString::make(names.shown);
  return mailbox;
}

NSString* Mailbox::displayName() const {
  return displayName_;
}

bool Mailbox::hasFolders() const {
  bool present = true;
  for (const char* name : maildirParts) present = present && isFolder(part(name));
  // Relaxed order is enough, as no other data is published through the flag.
  hadFolders_.store(present, std::memory_order_relaxed);
  return present;
}

std::optional<std::string> Mailbox::makeFolders() const {
  std::filesystem::path made;
  for (const auto& component : std::filesystem::path(folder_)) {
    made /= component;
    // mkdir makes one level at a time, so "/h/Mail" is made as "/h" and then "/h/Mail"; the bare
    // root is skipped.
    if (made.has_relative_path())
      if (auto problem = makeFolder(made.string())) return problem;
  }
  for (const char* name : maildirParts)
    if (auto problem = makeFolder(part(name))) return problem;
  hadFolders_.store(true, std::memory_order_relaxed);
  return std::nullopt;
}

Class defineMailbox(const HostClassSpec& spec) {
  return HostClassBuilder<Mailbox>(spec)
      .method<&Mailbox::account>(sel::account)
      .method<&Mailbox::displayName>(sel::displayName)
      .cls();
}

}  // namespace host
