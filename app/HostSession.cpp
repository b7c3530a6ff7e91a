#include "app/HostSession.h"

#include <unistd.h>

#include "app/AlertAnswers.h"
#include "host/delivery/HomeLock.h"
#include "host/MailHost.h"

namespace app {

std::optional<std::string> startHostOn(const MailHome& home, const GlobalOptions& options) {
  if (auto refusal = refusalToOpen(home)) return refusal;
  openMailHome(home, options.verbose);
  host::StartedHost started = host::startHost(options.hostVersion, home.root);
  if (!started.storeOpened) return "the mail store cannot open: " + started.storeOpened.reason();
  answerAlerts({static_cast<bool>(::isatty(STDIN_FILENO)), options.alertAnswer == "default",
                options.alertSuppress});
  return std::nullopt;
}

void stopHostSession() { host::stopHost(); }

std::optional<std::string> runningHostSendsIt(const MailHome& home) {
  auto runningHost = host::HomeLock::of(home.root).runningHost();
  if (!runningHost) return std::nullopt;
  std::string who = runningHost->pid > 0
                        ? "the host running as process " + std::to_string(runningHost->pid)
                        : "the host that runs on this home";
  return who + " will send it when it is due";
}

}  // namespace app
