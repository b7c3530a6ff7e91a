// The offset rules of one time zone, shared by every NSTimeZone, calendar and formatter that
// uses the zone. Built once per zone name on ICU and kept for the process. Offsets between 1900
// and 2200 come from a table of the zone's transitions made when the rules are built, so asking
// for one on a hot path is a binary search and never the building of an ICU object.
#pragma once

#include <unicode/timezone.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  // The offset at `instant` and the instants [from, until) over which it stays so; an empty
  // stretch where the offset is not tabulated.
  struct OffsetStretch {
    long offset;
    double from;
    double until;
  };
  OffsetStretch offsetStretchAt(double instant) const;
  bool isDaylightSavingTime(double instant) const;
  std::string abbreviation(double instant) const;
  const icu::TimeZone& icuZone() const { return *zone_; }

  TimeZoneRules(std::string name, std::unique_ptr<icu::TimeZone> zone);

 private:
  // From `start` (seconds since 2001) on, until the next span, the zone is `offset` seconds
  // east of GMT.
  struct Span {
    double start;
    long offset;
    bool daylight;
  };

  void tabulate();
  const Span* spanAt(double instant) const;
  Span icuSpanAt(double instant) const;

  std::string name_;
  std::unique_ptr<const icu::TimeZone> zone_;
  std::vector<Span> spans_;  // by start; immutable once built, so read without a lock
};

// Milliseconds since 1970 (ICU's UDate) for an instant in seconds since 2001, and back.
double icuMillis(double instant);
double instantFromIcuMillis(double millis);
