// The host's transports: what takes one outgoing RFC 5322 message and delivers it, and how an
// account's settings choose one. Without SMTP settings an account delivers to the local drop.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "host/support/Outcome.h"

namespace host {

// Whether trying a failed delivery again can help: a server's 4xx answer, no connection, a
// timeout or a full disk may pass; a 5xx answer (no such recipient, bad credentials) or a message
// that names no recipient stays as it is until someone changes something.
enum class FailureKind { temporary, permanent };

class Transport {
 public:
  virtual ~Transport();
  // Safe to call from the delivery queue's thread; a transport keeps no state between calls but
  // the kind of its last failure. A failure says why the message was not delivered: one line,
  // fit for the log, never holding a secret.
  virtual Outcome<> deliver(std::string_view rfc5322) = 0;
  // What the last failed deliver() was; temporary unless the transport knew better.
  FailureKind lastFailureKind() const { return lastFailureKind_; }

 protected:
  FailureKind lastFailureKind_ = FailureKind::temporary;
};

// The keys of an account dictionary in the host's preferences that say how the account
// delivers. Only SMTPURL is needed for SMTP; AUTH is used when SMTPUser is set, with the secret
// from SMTPSecretFile (a file private to the user) or else from the environment variable that
// SMTPSecretEnvironment names.
inline constexpr std::string_view smtpURLKey = "SMTPURL";
inline constexpr std::string_view smtpUserKey = "SMTPUser";
inline constexpr std::string_view smtpSecretFileKey = "SMTPSecretFile";
inline constexpr std::string_view smtpSecretEnvironmentKey = "SMTPSecretEnvironment";
// "required", "if-offered" or "none": whether an smtp:// URL must speak STARTTLS. Without it,
// "required" when SMTPUser is set, else "if-offered". A login is never sent in clear but to a
// loopback server with "none".
inline constexpr std::string_view smtpTLSKey = "SMTPTLS";
// The older form: "YES", "true" or "1" is "required".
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
  enum class Tls { required, ifOffered, none };
  Tls tls = Tls::ifOffered;
  std::string caFile;
};

// The value of SMTPTLS for each choice, and back; nothing for a text that names none.
std::string_view tlsChoiceName(TransportSettings::Tls tls);
std::optional<TransportSettings::Tls> tlsChoiceNamed(std::string_view name);

// Whether a URL's host is this machine's loopback interface (127.0.0.0/8, ::1, localhost).
bool isLoopbackServer(const std::string& smtpURL);

// From the moment a host is told to stop, how long a delivery in progress may still take before
// it is cut off as if it had never begun: well inside the time a service manager gives a stopping
// service (90 s for the systemd unit).
inline constexpr std::chrono::seconds stoppingDeliveryGrace{30};
// Cuts off every delivery still running after `grace` from now, and every later one at once; for
// a host told to stop. A cut-off delivery fails as FailureKind::temporary with a reason that
// says so; wasCutOff tells it from others.
void cutOffDeliveriesAfter(std::chrono::seconds grace);
// Whether deliveries are to be cut off now (the grace has passed).
bool deliveriesAreCutOff();
// Ends a cut-off, for a process that starts a host again after one stopped (tests do).
void letDeliveriesRunAgain();

// Runs `onCutOff` once, on a thread of its own, the moment deliveries are cut off, unless the
// watch is destroyed first. For a transfer that waits where it cannot look for itself: libcurl
// waits for the reply to the end of DATA without calling back.
class CutOffWatch {
 public:
  explicit CutOffWatch(std::function<void()> onCutOff);
  ~CutOffWatch();
  CutOffWatch(const CutOffWatch&) = delete;
  CutOffWatch& operator=(const CutOffWatch&) = delete;

 private:
  void watch();

  std::function<void()> onCutOff_;
  bool ended_ = false;  // guarded by the cut-off's own mutex
  std::thread thread_;
};

// The settings that an account dictionary's values give; SMTP exactly when SMTPURL is set.
TransportSettings transportSettings(const std::map<std::string, std::string>& account);

// The transport for the settings. The local drop delivers into `mailHome`'s Delivered folder.
std::unique_ptr<Transport> makeTransport(const TransportSettings& settings,
                                         const std::string& mailHome);

}  // namespace host
