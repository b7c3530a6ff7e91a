#include "app/MailHome.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string_view>

#include "host/store/MailboxNames.h"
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

host::Outcome<> makePrivateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return host::failure("cannot make " + folder.string() + ": " + error.message());
  fs::permissions(folder, ownerOnly, fs::perm_options::replace, error);
  if (error)
    return host::failure("cannot make " + folder.string() + " private: " + error.message());
  return {};
}

}  // namespace

host::Outcome<> initializeMailHome(const MailHome& home, const std::string& bundle) {
  for (const char* folder : {"", "/Library", "/Library/Preferences", "/Library/Logs",
                             "/Library/Mail", "/Library/Mail/Bundles"})
    if (auto made = makePrivateFolder(home.root + folder); !made) return made;
  if (auto openable = mayOpen(home); !openable) return openable;
  fs::path installed = fs::path(home.bundles()) / fs::path(bundle).filename();
  std::error_code error;
  fs::remove_all(installed, error);
  fs::copy(bundle, installed, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  if (error)
    return host::failure("cannot install " + bundle + " in " + home.bundles() + ": " +
                         error.message());
  return {};
}

bool isMailAddress(const std::string& address) {
  auto at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == address.size()) return false;
  const std::string local = address.substr(0, at), domain = address.substr(at + 1);
  for (unsigned char c : local)
    if (c <= ' ' || c >= 0x7f || std::string_view("()<>[]:;@\\,\"").find(c) != std::string::npos)
      return false;
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string::npos)
    return false;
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
  if (smtp.url.empty()) return {};
  if (!smtp.url.starts_with("smtp://") && !smtp.url.starts_with("smtps://"))
    return host::failure("--smtp " + smtp.url + " is not an smtp:// or smtps:// URL");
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
  for (const host::MailboxName& mailbox : host::mailboxNames)
    for (const char* part : {"", "/cur", "/new", "/tmp"})
      if (auto made = makePrivateFolder(home.accountFolder() + "/" + std::string(mailbox.folder) +
                                        ".maildir" + part);
          !made)
        return made;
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
  for (auto [key, value] : {std::pair{"SMTPURL", smtp.url},
                            {"SMTPUser", smtp.user},
                            {"SMTPSecretFile", smtp.secretFile},
                            {"SMTPSecretEnvironment", smtp.secretEnvironment},
                            {"SMTPTLS", smtp.tls},
                            {"SMTPCAFile", smtp.caFile}})
    if (!value.empty()) sel::setObject_forKey(settings, NSString::make(value), NSString::make(key));
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  sel::setObject_forKey(defaults, NSArray::make({settings.get()}).get(), "MailAccounts"_ns);
  if (!sel::synchronize(defaults))
    return host::failure("cannot write the account to the host's defaults");
  return {};
}

host::Outcome<> mayOpen(const MailHome& home) {
  struct stat info {};
  if (::stat(home.root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return host::failure("there is no mail home at " + home.root +
                         " (deferro-mail init makes one)");
  if (info.st_mode & (S_IWGRP | S_IWOTH))
    return host::failure("the mail home " + home.root +
                         " can be written by other users; make it private (0700)");
  return {};
}

void openMailHome(const MailHome& home, bool mirrorLogToStandardError) {
  NSUserDefaults::configure(home.root, hostDefaultsDomain);
  SystemLog::Mirror toFile = SystemLog::fileMirror(home.logFile(), "Mail");
  SystemLog::Mirror toStandardError =
      mirrorLogToStandardError ? SystemLog::standardErrorMirror() : SystemLog::Mirror();
  SystemLog::shared().setMirror([toFile, toStandardError](std::string_view line) {
    if (toFile) toFile(line);
    if (toStandardError) toStandardError(line);
  });
}

host::Outcome<std::string> bundleBesideProgram() {
  const host::Failure missing = host::failure("cannot find Deferro.mailbundle beside this program");
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return missing;
  fs::path folder = program.parent_path();
  for (const fs::path& candidate : {folder.parent_path() / "Deferro.mailbundle",
                                    folder.parent_path() / "share/deferro/Deferro.mailbundle"})
    if (fs::is_directory(candidate / "Contents", error)) return candidate.string();
  return missing;
}

}  // namespace app
