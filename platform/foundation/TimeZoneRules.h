// The offset rules of one time zone, shared by every NSTimeZone, calendar and formatter that
// uses the zone. Built once per zone name on ICU and kept for the process, so asking for an
// offset on a hot path costs a lookup in existing tables, never the building of a zone.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <unicode/timezone.h>

class TimeZoneRules {
 public:
  // The rules of an IANA zone name (also "GMT", "UTC" and fixed forms such as "GMT+0530");
  // null for a name that no zone has.
  static std::shared_ptr<const TimeZoneRules> named(std::string_view name);
  // A zone at a fixed offset east of GMT, named as the platform names it ("GMT+0100"); null
  // beyond 18 hours either way.
  static std::shared_ptr<const TimeZoneRules> fixed(long secondsFromGMT);
  // The zone the host system is set to (TZ, else /etc/localtime), or GMT when that is unknown.
  static std::shared_ptr<const TimeZoneRules> system();

  const std::string& name() const { return name_; }
  // `instant` counts seconds since 2001-01-01 UTC.
  long secondsFromGMT(double instant) const;
  bool isDaylightSavingTime(double instant) const;
  std::string abbreviation(double instant) const;
  const icu::TimeZone& icuZone() const { return *zone_; }

  TimeZoneRules(std::string name, std::unique_ptr<icu::TimeZone> zone);

 private:
  void offsets(double instant, int& raw, int& dst) const;

  std::string name_;
  std::unique_ptr<const icu::TimeZone> zone_;
};

// Milliseconds since 1970 (ICU's UDate) for an instant in seconds since 2001, and back.
double icuMillis(double instant);
double instantFromIcuMillis(double millis);
