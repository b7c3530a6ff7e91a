/*
 * Derives the paths and names of one maildir from its account and kind, and checks or creates its
 * directories. The disk work is in hasFolders and makeFolders, which record what they found in
 * hadFolders_ so that hadFolders can answer without a system call. The class's Objective-C methods
 * are registered here as well.
 */
#include "host/store/Mailbox.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/store/MailAccount.h"
#include "platform/foundation/NSString.h"

namespace host {
namespace {

constexpr const char* maildirParts[] = {"cur", "new", "tmp"};
constexpr mode_t privateFolder = 0700;

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// EEXIST counts as success only when the path is a folder, so a second call is harmless while a
// plain file of that name is a failure.
Outcome<> makeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), privateFolder) == 0 || (errno == EEXIST && isFolder(path))) return {};
  return failure("cannot make the mail folder " + path + ": " + std::strerror(errno));
}

}  // namespace

// Registered at run time under the spellings of the release the host acts as.
Class Mailbox::classObject() {
  return hostClass("Mailbox");
}

rt::Ref<Mailbox> Mailbox::make(MailAccount* account, MailboxKind kind) {
  auto mailbox = rt::make<Mailbox>();
  if (!mailbox) return nullptr;
  const MailboxName& names = namesOf(kind);
  mailbox->account_ = account;
  mailbox->kind_ = kind;
  mailbox->folder_ = account->folder() + "/" + maildirFolderName(kind);
  mailbox->identifier_ = account->identifierPrefix() + "/" + std::string(names.folder);
  mailbox->displayName_ = NSString::make(std::string(names.shown));
  return mailbox;
}

NSString* Mailbox::displayName() const {
  return displayName_;
}

bool Mailbox::hasFolders() const {
  bool present = true;
  for (const char* name : maildirParts) present = present && isFolder(part(name));
  hadFolders_.store(present, std::memory_order_relaxed);
  return present;
}

Outcome<> Mailbox::makeFolders() const {
  std::filesystem::path made;
  // mkdir makes one level at a time, so "/a/b" is tried as "/a" and then "/a/b"; the bare root has
  // no relative path and is skipped.
  for (const auto& component : std::filesystem::path(folder_)) {
    made /= component;
    if (made.has_relative_path())
      if (Outcome<> folder = makeFolder(made.string()); !folder) return folder;
  }
  for (const char* name : maildirParts)
    if (Outcome<> folder = makeFolder(part(name)); !folder) return folder;
  // Reached only when every part exists; an earlier failure leaves the flag as it was.
  hadFolders_.store(true, std::memory_order_relaxed);
  return {};
}

DEFERRO_HOST_CLASS(Mailbox) {
  return HostClassBuilder<Mailbox>(spec)
      .method<&Mailbox::account>(sel::account)
      .method<&Mailbox::displayName>(sel::displayName)
      .cls();
}

}  // namespace host
