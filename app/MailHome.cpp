/*
 * Creates, checks and opens mail homes, the folder trees that the host works in.
 * initializeMailHome makes the folders and installs the bundle, and setUpAccount, run after it,
 * adds the mailboxes and writes the account to the home's defaults. mayOpen is the check that a
 * home belongs to the running user and is closed to others' writes; it changes nothing and must
 * pass before openMailHome directs defaults and log there. Most functions report through
 * host::Outcome, which is false on failure and carries the reason.
 */
#include "app/MailHome.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "app/Exit.h"
#include "host/store/MailboxNames.h"
#include "host/support/HomeFolders.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/Objc.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms ownerOnly = fs::perms::owner_all;

// A folder that exists already is no error, but its mode is still replaced with 0700. Parents made
// on the way do not get that mode, so callers that need every level private must name each one,
// parent first.
host::Outcome<> makePrivateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return host::failure("cannot make " + folder.string() + ": " + error.message());
  fs::permissions(folder, ownerOnly, fs::perm_options::replace, error);
  if (error)
    return host::failure("cannot make " + folder.string() + " private: " + error.message());
  return {};
}

// The folders of a home that the host reads or writes for every command; the mailboxes, the
// bundles and the local drop are checked where they are used.
constexpr const char* homeFolders[] = {"/Library", "/Library/Preferences", "/Library/Logs",
                                       "/Library/Mail"};

host::Failure systemFailure(const std::string& what, int error) {
  return host::failure(what + ": " + std::strerror(error));
}

// Copies the tree at `from` to `to`, which must not exist: folders 0700, files with their own
// mode less what group and others could write, links as links. Every write is checked, so a
// full disk is a failure that names its reason.
host::Outcome<> copyTree(const fs::path& from, const fs::path& to) {
  struct stat info {};
  // lstat looks at a link itself, not at what it points to, so links reach the branch below.
  if (::lstat(from.c_str(), &info) != 0)
    return systemFailure("cannot read " + from.string(), errno);
  if (S_ISLNK(info.st_mode)) {
    std::error_code error;
    // The target text is copied unchanged, so a relative link stays relative to its new place.
    fs::path target = fs::read_symlink(from, error);
    if (error || ::symlink(target.c_str(), to.c_str()) != 0)
      return systemFailure("cannot copy " + from.string(), error ? error.value() : errno);
    return {};
  }
  if (S_ISDIR(info.st_mode)) {
    // mkdir fails on an existing folder, which enforces that `to` must not exist.
    if (::mkdir(to.c_str(), 0700) != 0) return systemFailure("cannot make " + to.string(), errno);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(from, error))
      if (auto copied = copyTree(entry.path(), to / entry.path().filename()); !copied)
        return copied;
    // If the folder cannot be opened the loop runs zero times, and this check tells that apart
    // from an empty folder.
    if (error) return host::failure("cannot read " + from.string() + ": " + error.message());
    return {};
  }
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return systemFailure("cannot read " + from.string(), errno);
  // O_EXCL refuses a file that is already there. The mask keeps the execute bits but no write bit
  // for others: 0775 becomes 0755 and 0664 becomes 0644, before the process's umask.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                   info.st_mode & 0755 & ~static_cast<mode_t>(S_IWGRP | S_IWOTH));
  if (out < 0) {
    // Saved first, because close may change errno.
    int error = errno;
    ::close(in);
    return systemFailure("cannot write " + to.string(), error);
  }
  std::optional<host::Failure> problem;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    // A read interrupted by a signal is tried again; it is not an error.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) problem = systemFailure("cannot read " + from.string(), errno);
    // 0 is the end of the file. A negative count stops here too, with its problem already
    // recorded.
    if (n <= 0) break;
    if (!FileContents::writeAll(out, std::string_view(buffer, static_cast<std::size_t>(n)))) {
      problem = systemFailure("cannot write " + to.string(), errno);
      break;
    }
  }
  // Forces the data to disk, so that write errors the system had put off show up here, before the
  // copy is put in place.
  if (!problem && ::fsync(out) != 0) problem = systemFailure("cannot write " + to.string(), errno);
  // Closing can also report a failed write. The file is closed in either case, but an earlier
  // problem is kept as the reason.
  if (::close(out) != 0 && !problem) problem = systemFailure("cannot write " + to.string(), errno);
  ::close(in);
  if (problem) return *problem;
  return {};
}

}  // namespace

host::Outcome<> initializeMailHome(const MailHome& home, const std::string& bundle) {
  // Another user's home is refused before anything of it is changed.
  struct stat info {};
  // For a home owned by someone else, mayOpen supplies the reason for the refusal. A root that
  // does not exist yet fails the stat and goes on to be made.
  if (::stat(home.root.c_str(), &info) == 0 && info.st_uid != ::geteuid()) return mayOpen(home);
  // Parents come before children, and the empty string is the root itself, so each level ends up
  // with mode 0700.
  for (const char* folder : {"", "/Library", "/Library/Preferences", "/Library/Logs",
                             "/Library/Mail", "/Library/Mail/Bundles"})
    if (auto made = makePrivateFolder(home.root + folder); !made) return made;
  if (auto openable = mayOpen(home); !openable) return openable;
  if (auto safe = host::checkFolderBelow(home.root, home.bundles()); !safe) return safe;
  // Copied whole into a folder of its own first, and renamed into place: a copy cut short (a
  // full disk) leaves no half bundle for the host to load, and an older copy stays until then.
  fs::path installed = fs::path(home.bundles()) / fs::path(bundle).filename();
  // Staging lies inside the bundles folder because rename works only within one file system.
  std::string staging = home.bundles() + "/.installing-XXXXXX";
  if (!::mkdtemp(staging.data()))
    return systemFailure("cannot install in " + home.bundles(), errno);
  // The last part of the path names the copy, so `bundle` must not end in a slash: filename()
  // would be empty.
  fs::path copy = fs::path(staging) / fs::path(bundle).filename();
  host::Outcome<> copied = copyTree(bundle, copy);
  std::error_code error;
  if (copied) {
    fs::path old = fs::path(staging) / "replaced";
    // The installed bundle is moved aside first, since a folder cannot be renamed onto one that
    // has contents. ENOENT only means that nothing was installed before.
    if (::rename(installed.c_str(), old.c_str()) != 0 && errno != ENOENT)
      copied = systemFailure("cannot replace " + installed.string(), errno);
    else if (::rename(copy.c_str(), installed.c_str()) != 0)
      copied = systemFailure("cannot install " + installed.string(), errno);
  }
  // Clears the staging folder, with the replaced bundle in it after a successful install. Its
  // error is not looked at: `copied` alone decides the result.
  fs::remove_all(staging, error);
  if (!copied)
    return host::failure("cannot install " + bundle + " in " + home.bundles() + ": " +
                         copied.reason());
  return {};
}

bool isMailAddress(const std::string& address) {
  auto at = address.find('@');
  // There must be at least one character on both sides of the first @. A second @ ends up in the
  // domain, where the character check refuses it.
  if (at == std::string::npos || at == 0 || at + 1 == address.size()) return false;
  const std::string local = address.substr(0, at), domain = address.substr(at + 1);
  // Read as unsigned, so that bytes above 0x7f compare as large numbers and are refused with the
  // spaces, control characters and listed punctuation.
  for (unsigned char c : local)
    if (c <= ' ' || c >= 0x7f || std::string_view("()<>[]:;@\\,\"").find(c) != std::string::npos)
      return false;
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string::npos)
    return false;
  // Counts the characters since the last dot, to refuse empty labels. For a.bc it runs 1, 0, 1, 2;
  // for a..b it is 0 at the second dot, and for a. it is 0 at the end. A domain without a dot is
  // accepted.
  std::size_t labelLength = 0;
  for (char c : domain) {
    if (c == '.') {
      if (labelLength == 0) return false;
      labelLength = 0;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
      ++labelLength;
    } else {
      return false;
    }
  }
  return labelLength > 0 && domain.front() != '-' && domain.back() != '-';
}

host::Outcome<> checkUsable(const SmtpSettings& smtp) {
  // Without a URL the other SMTP settings are not checked.
  if (smtp.url.empty()) return {};
  if (!smtp.url.starts_with("smtp://") && !smtp.url.starts_with("smtps://"))
    return host::failure("--smtp " + smtp.url + " is not an smtp:// or smtps:// URL");
  // Both accepted prefixes contain the slashes, so find succeeds. Only the part up to the next
  // slash is searched for @, so one later in the path is allowed.
  std::string_view rest = std::string_view(smtp.url).substr(smtp.url.find("//") + 2);
  if (rest.substr(0, rest.find('/')).find('@') != std::string_view::npos)
    return host::failure(
        "--smtp takes no user or password in the URL; use --smtp-user and a secret file");
  if (!smtp.secretFile.empty() && !smtp.secretEnvironment.empty())
    return host::failure("give the SMTP secret through a file or the environment, not both");
  return {};
}

host::Outcome<> setUpAccount(const MailHome& home, const std::string& address,
                             const SmtpSettings& smtp) {
  if (auto made = makePrivateFolder(home.accountFolder()); !made) return made;
  // Each mailbox is a maildir with its cur, new and tmp folders; the empty part makes the mailbox
  // folder itself first.
  for (const host::MailboxName& mailbox : host::mailboxNames)
    for (const char* part : {"", "/cur", "/new", "/tmp"})
      if (auto made = makePrivateFolder(home.accountFolder() + "/" + std::string(mailbox.folder) +
                                        ".maildir" + part);
          !made)
        return made;
  // Must precede standardUserDefaults below, so that the account is written to this home's
  // defaults.
  NSUserDefaults::configure(home.root, hostDefaultsDomain);
  rt::AutoreleasePool pool;
  auto addressText = NSString::make(address);
  auto account = NSDictionary::make({
      {"AccountType"_ns, "LocalAccount"_ns},
      {"AccountName"_ns, addressText.get()},
      {"EmailAddresses"_ns, NSArray::make({addressText.get()}).get()},
      {"AccountPath"_ns, "Library/Mail/Local"_ns},
  });
  auto settings = NSMutableDictionary::make();
  sel::addEntriesFromDictionary(settings, account);
  // The first pair is spelled out so that its type is deduced for the braces after it. Empty
  // settings are skipped, which leaves their keys absent instead of blank.
  for (auto [key, value] : {std::pair{"SMTPURL", smtp.url},
                            {"SMTPUser", smtp.user},
                            {"SMTPSecretFile", smtp.secretFile},
                            {"SMTPSecretEnvironment", smtp.secretEnvironment},
                            {"SMTPTLS", smtp.tls},
                            {"SMTPCAFile", smtp.caFile}})
    if (!value.empty()) sel::setObject_forKey(settings, NSString::make(value), NSString::make(key));
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  // Sets the whole list, so this account replaces whatever MailAccounts held before.
  sel::setObject_forKey(defaults, NSArray::make({settings.get()}).get(), "MailAccounts"_ns);
  // Synchronizing is where a failed write becomes known; the defaults may or may not have a reason
  // to add.
  if (!sel::synchronize(defaults)) {
    std::optional<std::string> why = defaults->unreadableReason();
    return host::failure("cannot write the account to the host's defaults" +
                         (why ? ": " + *why : std::string()));
  }
  return {};
}

host::Outcome<> mayOpen(const MailHome& home) {
  struct stat info {};
  if (::stat(home.root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return host::failure("there is no mail home at " + home.root +
                         " (deferro-mail init makes one)");
  // The effective user ID counts, since file access is decided by it.
  if (info.st_uid != ::geteuid())
    return host::failure("the mail home " + home.root + " is owned by UID " +
                         std::to_string(info.st_uid) + ", not by UID " +
                         std::to_string(::geteuid()) + " that runs deferro-mail");
  // Tests only the write bits of group and others: 0755 passes here, 0775 does not.
  if (info.st_mode & (S_IWGRP | S_IWOTH))
    return host::failure("the mail home " + home.root +
                         " can be written by other users; make it private (0700)");
  for (const char* folder : homeFolders)
    if (auto safe = host::checkFolderBelow(home.root, home.root + folder, true); !safe) return safe;
  return {};
}

void openMailHome(const MailHome& home, bool mirrorLogToStandardError) {
  NSUserDefaults::configure(home.root, hostDefaultsDomain);
  // The log is opened without following a link, so such a log is never written; the person is
  // told once why there is none.
  struct stat log {};
  // A log that does not exist yet fails the lstat and causes no warning.
  if (::lstat(home.logFile().c_str(), &log) == 0 && !S_ISREG(log.st_mode))
    warn("refusing " + home.logFile() + ": it is " +
         (S_ISLNK(log.st_mode) ? "a symbolic link" : "not a regular file") +
         ", and the host's log is not written");
  SystemLog::Mirror toFile = SystemLog::fileMirror(home.logFile(), "Mail");
  // Without mirroring this is an empty function, which is why the lambda tests it before the call.
  SystemLog::Mirror toStandardError =
      mirrorLogToStandardError ? SystemLog::standardErrorMirror() : SystemLog::Mirror();
  // Both mirrors are captured by value because the log keeps calling the lambda after this
  // function returns.
  SystemLog::shared().setMirror([toFile, toStandardError](std::string_view line) {
    if (toFile) toFile(line);
    if (toStandardError) toStandardError(line);
  });
}

host::Outcome<std::string> bundleBesideProgram() {
  const host::Failure missing = host::failure("cannot find Deferro.mailbundle beside this program");
  std::error_code error;
  // The link names the running executable itself, so the search does not depend on the working
  // directory or on how the program was called.
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return missing;
  fs::path folder = program.parent_path();
  // For a program in /opt/x/bin the search tries /opt/x/Deferro.mailbundle, then
  // /opt/x/share/deferro/Deferro.mailbundle. The first with a Contents folder wins, and a lookup
  // error counts as not found.
  for (const fs::path& candidate : {folder.parent_path() / "Deferro.mailbundle",
                                    folder.parent_path() / "share/deferro/Deferro.mailbundle"})
    if (fs::is_directory(candidate / "Contents", error)) return candidate.string();
  return missing;
}

}  // namespace app
