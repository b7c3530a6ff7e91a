// The global options of deferro-mail, read into the process settings before the host starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/support/Outcome.h"

namespace app {

struct GlobalOptions {
  std::string home;
  int hostVersion = 11;
  std::string now;  // ISO 8601 with an offset; empty for the real clock
  std::string zone;
  std::string locale;
  std::string languages;  // comma-separated, most preferred first
  std::string alertAnswer = "alternate";
  bool alertSuppress = false;
  bool verbose = false;
};

// Seconds since 2001-01-01 UTC of "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM"/"-HH:MM";
// nothing for any other text.
std::optional<double> parseInstant(const std::string& text);

// Durations as "25s", "10m", "2h", "1d" or plain seconds; nothing for any other text.
std::optional<double> parseDuration(const std::string& text);

// Applies the options to the process, or refuses the first that cannot be applied.
host::Outcome<> applyGlobalOptions(const GlobalOptions& options);

// The mail home the options name: --home, else $DEFERRO_HOME, else ~/.deferro-mail when it
// exists, else $XDG_DATA_HOME/deferro-mail (when that is absolute), else
// ~/.local/share/deferro-mail.
std::string mailHomeOf(const GlobalOptions& options);

}  // namespace app
