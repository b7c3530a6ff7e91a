// The process-wide settings that dates, calendars, formatters and localized lookups follow:
// the default time zone, the current locale, the preferred languages and the clock. Tests and
// the command line set them here; every reader sees a change on its next call, from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TimeZoneRules;

class ProcessSettings {
 public:
  static std::shared_ptr<const TimeZoneRules> defaultTimeZone();
  static void setDefaultTimeZone(std::shared_ptr<const TimeZoneRules> zone);
  // False, and nothing changes, for a name that no zone has.
  static bool setDefaultTimeZoneName(std::string_view name);

  static std::string currentLocaleIdentifier();
  static void setCurrentLocaleIdentifier(std::string identifier);

  // Language identifiers, most preferred first, such as ("de", "en").
  static std::vector<std::string> preferredLanguages();
  static void setPreferredLanguages(std::vector<std::string> languages);

  // A virtual clock starting at `instant` (seconds since 2001-01-01 UTC), or the real one.
  static void useVirtualClock(double instant);
  static void useRealClock();
  // The clock that the file at `path` holds for every process given it (Clock::useShared);
  // false, with `reason` set, when that file is no clock file.
  static bool useSharedClock(const std::string& path, std::string& reason);

  // Back to what the host system gives: its zone, its locale, its languages, the real clock.
  static void restoreSystemDefaults();

  // Counts the changes of the zone, the locale and the languages: an object made from them
  // (the default zone's, the current locale's) holds while the count is the one read before
  // reading the settings it was made from.
  static std::uint64_t changeCount();
};
