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
  std::string now;    // ISO 8601 with an offset; empty for the real clock
  std::string clock;  // a shared clock file; empty for none
  std::string zone;
  std::string locale;
  std::string languages;  // comma-separated, most preferred first
  std::string alertAnswer = "alternate";
  bool alertSuppress = false;
  bool verbose = false;
};

// Seconds since 2001-01-01 UTC of "YYYY-MM-DDTHH:MM", with ":SS" or ":SS.fff" when given (a
// space may stand for the T), followed by "Z", "+HH:MM" or "+HHMM" (or "-"); nothing for any
// other text, and for a date or time of day that does not exist (30 February, 24:00, :60).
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
