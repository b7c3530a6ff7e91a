// One start of the host on a mail home for one command, and its end.
#pragma once

#include <optional>
#include <string>

#include "app/MailHome.h"
#include "app/Options.h"
#include "host/MailHost.h"
#include "host/support/Outcome.h"

namespace app {

// The host running for a command. When the session ends, whichever way the command leaves, the
// host stops as a quitting host does: the delivery queue finishes the message it is delivering
// and its thread ends.
class [[nodiscard]] HostSession {
 public:
  HostSession(HostSession&& other) noexcept;
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;
  HostSession& operator=(HostSession&&) = delete;
  ~HostSession();

 private:
  friend host::Outcome<HostSession> startHostOn(const MailHome& home, const GlobalOptions& options,
                                                host::HostRole role);
  HostSession() = default;

  bool running_ = true;
};

// Starts the host as the options say on a home that may be opened, with alerts answered as the
// options and the terminal say. A command that only looks at the home starts one that never
// delivers.
host::Outcome<HostSession> startHostOn(const MailHome& home, const GlobalOptions& options,
                                       host::HostRole role = host::HostRole::delivers);

// When another process runs as the home's host, which then delivers what this one queued: the
// line that tells the person so. Nothing when no host runs (this process delivers itself).
std::optional<std::string> runningHostSendsIt(const MailHome& home);

}  // namespace app
