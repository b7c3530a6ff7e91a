#include "app/HostSession.h"

#include <unistd.h>

#include "app/AlertAnswers.h"
#include "host/MailHost.h"

namespace app {

std::optional<std::string> startHostOn(const MailHome& home, const GlobalOptions& options) {
  if (auto refusal = refusalToOpen(home)) return refusal;
  openMailHome(home, options.verbose);
  host::StartedHost started = host::startHost(options.hostVersion, home.root);
  if (!started.problem.empty()) return "the mail store cannot open: " + started.problem;
  answerAlerts({static_cast<bool>(::isatty(STDIN_FILENO)), options.alertAnswer == "default",
                options.alertSuppress});
  return std::nullopt;
}

void stopHostSession() { host::stopHost(); }

}  // namespace app
