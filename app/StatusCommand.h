// `deferro-mail status`: how a mail home stands, for a person or a program, without disturbing
// a host that runs on it: it takes no lock, starts no host and never waits.
#pragma once

#include "app/MailHome.h"
#include "app/Options.h"

namespace app {

// Whether a host runs on the home (and its process), what waits in the Outbox and what leaves
// next, the last delivery pass and the last failed delivery; as JSON with `json`.
int showStatus(const MailHome& home, const GlobalOptions& options, bool json);

}  // namespace app
