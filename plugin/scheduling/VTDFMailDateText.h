// The mail date form "EEE, d MMM yyyy HH:mm:ss ZZZ" (RFC 5322 date-time, weekday included), read
// and written without a date formatter. The delivery path reads a date for every queued message on
// every pass, so neither direction builds a locale, calendar or formatter, and neither allocates.
// Both give exactly what the platform's strict en_US_POSIX formatter gives, including its switch
// from the Gregorian to the Julian calendar before 15 October 1582 and its era years.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Written text in a fixed array: the longest form, with a twelve-digit year and an offset with
// seconds, needs 41 code units.
struct VTDFMailDateText {
  std::array<char16_t, 48> units{};
  std::size_t length = 0;

  std::u16string_view view() const { return {units.data(), length}; }
};

// Seconds since 1970-01-01 00:00 UTC for a mail header date: cut before the first " (" (a
// trailing comment), then read with the weekday pattern when a comma remains, else without it.
// Nothing is accepted that the platform's strict parse refuses, and the instant is the one it
// gives. Of what it takes, only zone names (GMT, UTC, ...) in place of a numeric offset, numbers
// in exponent notation and the infinity and NaN signs are refused. A weekday that does not match
// the date is ignored, as the platform ignores it.
std::optional<std::int64_t> VTDFReadMailDate(std::u16string_view text);

// The mail date form of an instant, shown at `offsetSeconds` east of UTC (the default time zone's
// offset at that instant, below one day in size). Fractions of a second are the caller's to drop
// by flooring.
VTDFMailDateText VTDFWriteMailDate(std::int64_t secondsSinceEpoch, int offsetSeconds);
