/*
 * Turns an account's dictionary into transport settings, builds the transport they call for, and
 * keeps the one cut-off time that deliveries in the process share. That time is set once and holds
 * until it is cleared. A delivery learns of it in two ways: by polling deliveriesAreCutOff, or
 * through a CutOffWatch, whose own thread sleeps until the time comes and then runs a callback.
 */
#include "host/transport/Transport.h"

#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "host/transport/LocalDropTransport.h"
#include "host/transport/SmtpTransport.h"

namespace host {
namespace {

std::string valueOf(const std::map<std::string, std::string>& account, std::string_view key) {
  auto found = account.find(std::string(key));
  return found == account.end() ? std::string() : found->second;
}

// A property list's boolean reaches the account dictionary as YES/NO, true/false or 1/0.
bool isTrue(const std::string& value) {
  for (const char* yes : {"YES", "true", "1"})
    if (g_ascii_strcasecmp(value.c_str(), yes) == 0) return true;
  return false;
}

}  // namespace

Transport::~Transport() = default;

TransportSettings transportSettings(const std::map<std::string, std::string>& account) {
  TransportSettings settings;
  settings.smtpURL = valueOf(account, smtpURLKey);
  settings.kind =
      settings.smtpURL.empty() ? TransportSettings::Kind::LocalDrop : TransportSettings::Kind::Smtp;
  settings.user = valueOf(account, smtpUserKey);
  settings.secretFile = valueOf(account, smtpSecretFileKey);
  settings.secretEnvironment = valueOf(account, smtpSecretEnvironmentKey);
  // A recognised choice wins over everything else, even "none" with a user set. An empty or
  // unknown name falls through to the next tests, so a misspelt choice with a user still ends as
  // required.
  if (auto chosen = tlsChoiceNamed(valueOf(account, smtpTLSKey)))
    settings.tls = *chosen;
  else if (isTrue(valueOf(account, smtpRequireTLSKey)) || !settings.user.empty())
    settings.tls = TransportSettings::Tls::required;
  else
    settings.tls = TransportSettings::Tls::ifOffered;
  settings.caFile = valueOf(account, smtpCAFileKey);
  return settings;
}

std::string_view tlsChoiceName(TransportSettings::Tls tls) {
  switch (tls) {
    case TransportSettings::Tls::required:
      return "required";
    case TransportSettings::Tls::none:
      return "none";
    case TransportSettings::Tls::ifOffered:
      break;
  }
  return "if-offered";
}

std::optional<TransportSettings::Tls> tlsChoiceNamed(std::string_view name) {
  // Compares with the names tlsChoiceName gives, so the two cannot drift apart; the match is
  // case-sensitive.
  for (auto tls : {TransportSettings::Tls::required, TransportSettings::Tls::ifOffered,
                   TransportSettings::Tls::none})
    if (tlsChoiceName(tls) == name) return tls;
  return std::nullopt;
}

bool isLoopbackServer(const std::string& smtpURL) {
  std::string_view rest = smtpURL;
  std::size_t scheme = rest.find("://");
  if (scheme == std::string_view::npos) return false;
  rest.remove_prefix(scheme + 3);
  std::string_view host;
  if (rest.starts_with("[")) {
    // For "[::1]:25" the bracket is found at 4, so three characters from position 1 give "::1".
    host = rest.substr(1, rest.find(']') - 1);
  } else {
    host = rest.substr(0, rest.find_first_of(":/"));
  }
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8 in dotted form, digits only.
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3;
}

namespace {

// Steady-clock nanoseconds after which deliveries are cut off; 0 while none is to be.
std::atomic<long long> cutOffAt{0};

// Wakes the cut-off watches when the time of the cut-off is set or cleared, or a watch ends.
std::mutex cutOffMutex;
std::condition_variable cutOffChanged;

long long steadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void cutOffDeliveriesAfter(std::chrono::seconds grace) {
  long long at = steadyNow() + std::chrono::nanoseconds(grace).count();
  long long none = 0;
  // Only the first request counts: a later one must not lengthen the grace.
  {
    std::lock_guard lock(cutOffMutex);
    // Zero means no cut-off, so a computed time of 0 is stored as 1. The change is made under the
    // mutex, or a watch between its check and its wait would miss the wake-up.
    cutOffAt.compare_exchange_strong(none, at == 0 ? 1 : at);
  }
  cutOffChanged.notify_all();
}

void letDeliveriesRunAgain() {
  {
    std::lock_guard lock(cutOffMutex);
    // A watch that has already left its loop still runs its callback; clearing the time does not
    // call it back.
    cutOffAt.store(0);
  }
  cutOffChanged.notify_all();
}

bool deliveriesAreCutOff() {
  // Loaded once, so that both tests below judge the same value.
  long long at = cutOffAt.load();
  return at != 0 && steadyNow() >= at;
}

CutOffWatch::CutOffWatch(std::function<void()> onCutOff)
    : onCutOff_(std::move(onCutOff)), thread_([this] { watch(); }) {}

CutOffWatch::~CutOffWatch() {
  {
    std::lock_guard lock(cutOffMutex);
    ended_ = true;
  }
  cutOffChanged.notify_all();
  // Once this returns the callback is no longer running, so what it refers to may be destroyed.
  // The callback must not destroy its own watch, as the thread would then join itself.
  thread_.join();
}

void CutOffWatch::watch() {
  std::unique_lock lock(cutOffMutex);
  for (;;) {
    // Checked first after each wake, so a watch that ended in time never calls back, even when the
    // cut-off has passed.
    if (ended_) return;
    long long at = cutOffAt.load();
    if (at == 0) {
      cutOffChanged.wait(lock);
    } else if (steadyNow() >= at) {
      break;
    } else {
      cutOffChanged.wait_until(lock,
                               std::chrono::steady_clock::time_point(std::chrono::nanoseconds(at)));
    }
  }
  // The callback runs without the mutex, so it cannot hold up other watches or whoever changes the
  // time.
  lock.unlock();
  onCutOff_();
}

std::unique_ptr<Transport> makeTransport(const TransportSettings& settings,
                                         const std::string& mailHome) {
  if (settings.kind == TransportSettings::Kind::Smtp)
    return std::make_unique<SmtpTransport>(settings);
  return std::make_unique<LocalDropTransport>(mailHome);
}

}  // namespace host
