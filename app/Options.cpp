#include "app/Options.h"

#include <cstdio>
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
  y -= m <= 2;
  long era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

}  // namespace

std::optional<double> parseInstant(const std::string& text) {
  int year, month, day, hour, minute, second, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                  &second, &used) != 6 ||
      used != 19)
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  std::string zone = text.substr(19);
  long offset = 0;
  if (zone != "Z") {
    int zoneHours, zoneMinutes, zoneUsed = 0;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') ||
        std::sscanf(zone.c_str() + 1, "%2d:%2d%n", &zoneHours, &zoneMinutes, &zoneUsed) != 2 ||
        zoneUsed != 5 || zoneHours > 14 || zoneMinutes > 59)
      return std::nullopt;
    offset = (zoneHours * 3600L + zoneMinutes * 60L) * (zone[0] == '-' ? -1 : 1);
  }
  double since1970 =
      daysFromCivil(year, month, day) * 86400.0 + hour * 3600.0 + minute * 60.0 + second - offset;
  return since1970 - Clock::referenceDateFrom1970;
}

std::optional<double> parseDuration(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  double amount;
  try {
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
    return host::failure("--now " + options.now + " is not an ISO 8601 time with an offset");
  if (!options.zone.empty() && !ProcessSettings::setDefaultTimeZoneName(options.zone))
    return host::failure("--tz " + options.zone + " is not a time zone");
  if (now) ProcessSettings::useVirtualClock(*now);
  if (!options.locale.empty()) ProcessSettings::setCurrentLocaleIdentifier(options.locale);
  if (!options.languages.empty()) {
    std::vector<std::string> languages;
    std::stringstream list(options.languages);
    for (std::string language; std::getline(list, language, ',');)
      if (!language.empty()) languages.push_back(language);
    ProcessSettings::setPreferredLanguages(languages);
  }
  return {};
}

std::string mailHomeOf(const GlobalOptions& options) {
  if (!options.home.empty()) return options.home;
  if (const char* home = std::getenv("DEFERRO_HOME"); home && *home) return home;
  const char* user = std::getenv("HOME");
  std::string userHome = user ? user : ".";
  // A home made where earlier releases made it stays in use.
  std::string earlier = userHome + "/.deferro-mail";
  std::error_code ignored;
  if (std::filesystem::exists(earlier, ignored)) return earlier;
  // The base directory specification ignores a relative $XDG_DATA_HOME.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return std::string(data) + "/deferro-mail";
  return userHome + "/.local/share/deferro-mail";
}

}  // namespace app
