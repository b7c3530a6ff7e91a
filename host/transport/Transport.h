// The host's transports: what takes one outgoing RFC 5322 message and delivers it, and how an
// account's settings choose one. Without SMTP settings an account delivers to the local drop.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/support/Outcome.h"

namespace host {

class Transport {
 public:
  virtual ~Transport();
  // Safe to call from the delivery queue's thread; a transport keeps no state between calls. A
  // failure says why the message was not delivered: one line, fit for the log, never holding a
  // secret.
  virtual Outcome<> deliver(std::string_view rfc5322) = 0;
};

// The keys of an account dictionary in the host's preferences that say how the account
// delivers. Only SMTPURL is needed for SMTP; AUTH is used when SMTPUser is set, with the secret
// from SMTPSecretFile (a file private to the user) or else from the environment variable that
// SMTPSecretEnvironment names.
inline constexpr std::string_view smtpURLKey = "SMTPURL";
inline constexpr std::string_view smtpUserKey = "SMTPUser";
inline constexpr std::string_view smtpSecretFileKey = "SMTPSecretFile";
inline constexpr std::string_view smtpSecretEnvironmentKey = "SMTPSecretEnvironment";
// "YES", "true" or "1": refuse to send on an smtp:// URL unless STARTTLS succeeds.
inline constexpr std::string_view smtpRequireTLSKey = "SMTPRequireTLS";
// A PEM file of the certificates to trust instead of the system's, for a private server.
inline constexpr std::string_view smtpCAFileKey = "SMTPCAFile";

struct TransportSettings {
  enum class Kind { LocalDrop, Smtp };
  Kind kind = Kind::LocalDrop;
  std::string smtpURL;  // smtp://host[:port] or smtps://host[:port], with no user or password
  std::string user;
  std::string secretFile;
  std::string secretEnvironment;
  bool requireTLS = false;
  std::string caFile;
};

// The settings that an account dictionary's values give; SMTP exactly when SMTPURL is set.
TransportSettings transportSettings(const std::map<std::string, std::string>& account);

// The transport for the settings. The local drop delivers into `mailHome`'s Delivered folder.
std::unique_ptr<Transport> makeTransport(const TransportSettings& settings,
                                         const std::string& mailHome);

}  // namespace host
