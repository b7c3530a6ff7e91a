/*
 * Starts the host on a checked mail home and ties its stop to the life of a HostSession.
 * startHostOn checks the home, then points defaults and log at it, then starts the host, and hands
 * back a session only when the mail store has opened.
 */
#include "app/HostSession.h"

#include <unistd.h>

#include <utility>

#include "app/AlertAnswers.h"
#include "host/MailHost.h"
#include "host/delivery/HomeLock.h"

namespace app {

// Takes over the duty to stop the host. The temporary that startHostOn returns is moved into the
// Outcome; without the exchange its destructor would stop the host at once.
HostSession::HostSession(HostSession&& other) noexcept
    : running_(std::exchange(other.running_, false)) {}

HostSession::~HostSession() {
  if (running_) host::stopHost();
}

host::Outcome<HostSession> startHostOn(const MailHome& home, const GlobalOptions& options,
                                       host::HostRole role) {
  // Must come before openMailHome, so that a refused home gets no log or defaults set up.
  if (auto openable = mayOpen(home); !openable) return openable.failed();
  openMailHome(home, options.verbose);
  host::StartedHost started = host::startHost(options.hostVersion, home.root, role);
  if (!started.storeOpened)
    return host::failure("the mail store cannot open: " + started.storeOpened.reason());
  answerAlerts({static_cast<bool>(::isatty(STDIN_FILENO)), options.alertAnswer == "default",
                options.alertSuppress});
  return HostSession();
}

std::optional<std::string> runningHostSendsIt(const MailHome& home) {
  auto runningHost = host::HomeLock::of(home.root).runningHost();
  if (!runningHost) return std::nullopt;
  std::string who = runningHost->pid > 0
                        ? "the host running as process " + std::to_string(runningHost->pid)
                        : "the host that runs on this home";
  return who + " will send it when it is due";
}

}  // namespace app
