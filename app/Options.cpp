/*
 * Reads instants and durations from text, applies the global options to the process and picks the
 * mail home's folder. applyGlobalOptions checks the release and the --now text before it changes
 * any setting, then sets time zone, clock, locale and languages through ProcessSettings. The
 * parsers return nothing for text they do not fully understand, and the caller words the refusal.
 * mailHomeOf only works out a path; it creates nothing.
 */
#include "app/Options.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "host/classes/HostProfile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ProcessSettings.h"

namespace app {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long daysFromCivil(long y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last, so January and February belong to
  // the year before. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
  // 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  // Division truncates towards zero, so a negative year is shifted first: January of year 0 gives
  // y = -1 and era -1, which keeps yoe within 0 to 399.
  long era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

}  // namespace

std::optional<double> parseInstant(const std::string& text) {
  // Read by hand rather than with sscanf, which lets through signs, spaces and short fields.
  std::size_t at = 0;
  // Takes exactly `width` digits and moves on only if all are there. A result of 0 is still a
  // value; the range checks further down refuse month 0 or day 0.
  auto number = [&](std::size_t width) -> std::optional<int> {
    if (at + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      char c = text[at + i];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    at += width;
    return value;
  };
  auto take = [&](char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
  };
  auto year = number(4);
  if (!year || !take('-')) return std::nullopt;
  auto month = number(2);
  if (!month || !take('-')) return std::nullopt;
  auto day = number(2);
  if (!day || !(take('T') || take(' '))) return std::nullopt;
  auto hour = number(2);
  if (!hour || !take(':')) return std::nullopt;
  auto minute = number(2);
  if (!minute) return std::nullopt;
  int second = 0;
  double fraction = 0;
  // Seconds are optional, and a fraction may follow them only. A point or comma needs at least one
  // digit after it; ".25" adds 2 * 0.1 and 5 * 0.01.
  if (take(':')) {
    auto seconds = number(2);
    if (!seconds) return std::nullopt;
    second = *seconds;
    if (take('.') || take(',')) {
      std::size_t first = at;
      double scale = 0.1;
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        fraction += (text[at++] - '0') * scale;
        scale /= 10;
      }
      if (at == first) return std::nullopt;
    }
  }
  // An impossible time is refused, never carried into the next minute, day or month.
  static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (*month < 1 || *month > 12) return std::nullopt;
  bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  int lastDay = monthDays[*month - 1] + (*month == 2 && leap ? 1 : 0);
  if (*day < 1 || *day > lastDay || *hour > 23 || *minute > 59 || second > 59) return std::nullopt;

  long offset = 0;
  // An offset is required, as local time alone names no instant. "+01:00" and "+0100" both read as
  // 3600, and "-05:30" as -19800.
  if (!(take('Z') || take('z'))) {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
    int sign = text[at++] == '-' ? -1 : 1;
    auto zoneHours = number(2);
    if (!zoneHours) return std::nullopt;
    take(':');
    auto zoneMinutes = number(2);
    if (!zoneMinutes || *zoneHours > 14 || *zoneMinutes > 59) return std::nullopt;
    offset = sign * (*zoneHours * 3600L + *zoneMinutes * 60L);
  }
  if (at != text.size()) return std::nullopt;
  // The offset is subtracted because zones east of UTC are ahead of it. 2026-03-02T09:00+01:00 is
  // day 20514, so 1772409600 + 32400 - 3600 = 1772438400 from 1970, which is 08:00 UTC. The return
  // value then counts from Clock's reference date.
  double since1970 = daysFromCivil(*year, *month, *day) * 86400.0 + *hour * 3600.0 +
                     *minute * 60.0 + second + fraction - offset;
  return since1970 - Clock::referenceDateFrom1970;
}

std::optional<double> parseDuration(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  double amount;
  try {
    // stod reads the longest number it can and reports its length; the rest must be exactly one
    // known unit. "90" gives 90 and "1.5h" gives 5400, while "10 m" is refused for the space. It
    // throws when there is no number or one out of range.
    amount = std::stod(text, &used);
  } catch (...) {
    return std::nullopt;
  }
  if (amount < 0) return std::nullopt;
  std::string unit = text.substr(used);
  if (unit.empty() || unit == "s") return amount;
  if (unit == "m") return amount * 60;
  if (unit == "h") return amount * 3600;
  if (unit == "d") return amount * 86400;
  return std::nullopt;
}

host::Outcome<> applyGlobalOptions(const GlobalOptions& options) {
  if (!host::hostProfile(options.hostVersion))
    return host::failure("--host-version " + std::to_string(options.hostVersion) +
                         " is not a release from 5 to 13");
  std::optional<double> now;
  if (!options.now.empty() && !(now = parseInstant(options.now)))
    return host::failure("--now " + options.now +
                         " is not a date and time of day that exist with an offset, such as "
                         "2026-03-02T09:00+01:00");
  if (!options.now.empty() && !options.clock.empty())
    return host::failure("--now and --clock cannot be given together");
  // No setting has been touched before this point, so the refusals above leave the process as it
  // was.
  if (!options.zone.empty() && !ProcessSettings::setDefaultTimeZoneName(options.zone))
    return host::failure("--tz " + options.zone + " is not a time zone");
  if (std::string reason;
      !options.clock.empty() && !ProcessSettings::useSharedClock(options.clock, reason))
    return host::failure("--clock " + options.clock + " cannot be read as a clock (" + reason +
                         ")");
  if (now) ProcessSettings::useVirtualClock(*now);
  if (!options.locale.empty()) ProcessSettings::setCurrentLocaleIdentifier(options.locale);
  if (!options.languages.empty()) {
    // Empty entries are dropped: "de,,en" gives de and en, in the order typed.
    std::vector<std::string> languages;
    std::stringstream list(options.languages);
    for (std::string language; std::getline(list, language, ',');)
      if (!language.empty()) languages.push_back(language);
    ProcessSettings::setPreferredLanguages(languages);
  }
  return {};
}

// The first match wins: the option, DEFERRO_HOME, an existing earlier folder, then the data
// folder. Empty variables count as unset for DEFERRO_HOME and XDG_DATA_HOME. Because the earlier
// folder is tested before XDG_DATA_HOME, setting that variable later does not part a person from
// existing mail.
std::string mailHomeOf(const GlobalOptions& options) {
  if (!options.home.empty()) return options.home;
  if (const char* home = std::getenv("DEFERRO_HOME"); home && *home) return home;
  const char* user = std::getenv("HOME");
  std::string userHome = user ? user : ".";
  // A home made where earlier releases made it stays in use.
  std::string earlier = userHome + "/.deferro-mail";
  std::error_code ignored;
  if (std::filesystem::exists(earlier, ignored)) return earlier;
  // A relative $XDG_DATA_HOME is no place to keep mail: it would move with the working folder.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return std::string(data) + "/deferro-mail";
  return userHome + "/.local/share/deferro-mail";
}

}  // namespace app
