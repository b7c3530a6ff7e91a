// A person's mail home on disk: private to its owner (0700), with the host's preferences, its
// log and the installed bundles under Library/.
#pragma once

#include <string>

#include "host/support/Outcome.h"

namespace app {

inline constexpr const char* hostDefaultsDomain = "com.apple.mail";

struct MailHome {
  std::string root;
  std::string bundles() const { return root + "/Library/Mail/Bundles"; }
  std::string logFile() const { return root + "/Library/Logs/Mail.log"; }
  std::string accountFolder() const { return root + "/Library/Mail/Local"; }
};

// Makes the home's folders and installs the bundle in it (replacing an older copy).
host::Outcome<> initializeMailHome(const MailHome& home, const std::string& bundle);

// Whether `address` is one a person can be written to: local@domain, the domain made of
// letters, digits and hyphens between full stops, nothing that needs quoting.
bool isMailAddress(const std::string& address);

// How the account delivers: through an SMTP server when `url` is set, else to the local drop.
// The secret is never stored here: the settings name a private file or an environment variable
// that holds it.
struct SmtpSettings {
  std::string url;  // smtp://host[:port] or smtps://host[:port]
  std::string user;
  std::string secretFile;
  std::string secretEnvironment;
  std::string tls;     // SMTPTLS: required, if-offered or none; empty for the default
  std::string caFile;  // SMTPCAFile: certificates to trust instead of the system's
};

// Whether the settings can be used: not with a URL of another scheme, or with a user or password
// in it, or with the secret both in a file and in the environment.
host::Outcome<> checkUsable(const SmtpSettings& smtp);

// Gives the home its one local account for `address`: the account in the host's defaults, and
// its mailboxes (Inbox, Outbox, Drafts, Sent) as private maildir folders.
host::Outcome<> setUpAccount(const MailHome& home, const std::string& address,
                             const SmtpSettings& smtp = {});

// Whether the host may start on this home: not when it is missing, or when others may write to
// it.
host::Outcome<> mayOpen(const MailHome& home);

// Prepares the process for the host on this home: its defaults domain and its log.
void openMailHome(const MailHome& home, bool mirrorLogToStandardError);

// The bundle beside this program: in the build folder, or under share/ after installation.
host::Outcome<std::string> bundleBesideProgram();

}  // namespace app
