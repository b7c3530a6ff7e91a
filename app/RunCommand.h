// `deferro-mail run`: the host as a running program. It becomes the home's one delivering host,
// runs the main loop (the plug-in's timers fire, the queue passes, messages other programs
// queue are picked up at once) until a limit or a signal, and tells what it does.
#pragma once

#include <optional>

#include "app/MailHome.h"
#include "app/Options.h"

namespace app {

// Runs until `limit` (seconds since 2001), or without one until SIGINT or SIGTERM. A first
// signal stops the host once the message being delivered has been dealt with; a second ends the
// program at once (nothing half-moved: a delivery cut off is as if it had not begun). Either
// way it prints one line on what is still waiting and exits 0. Exit 1, with one line naming the
// process, when another host runs on the home.
int runHost(const MailHome& home, const GlobalOptions& options, std::optional<double> limit);

}  // namespace app
