// One start of the host on a mail home for one command, and its end.
#pragma once

#include <optional>
#include <string>

#include "app/MailHome.h"
#include "app/Options.h"

namespace app {

// Starts the host as the options say on a home that may be opened, with alerts answered as the
// options and the terminal say; the problem in one line when it cannot.
std::optional<std::string> startHostOn(const MailHome& home, const GlobalOptions& options);

// Lets the delivery queue finish its pass, as a quitting host does.
void stopHostSession();

// When another process runs as the home's host, which then delivers what this one queued: the
// line that tells the person so. Nothing when no host runs (this process delivers itself).
std::optional<std::string> runningHostSendsIt(const MailHome& home);

}  // namespace app
