/*
 * Parses the WHEN text into one of four answer types and refuses times that have gone by.
 * readWhenForm splits the text at its first colon and hands the rest to distance, onDay or
 * parseInstant, without consulting the clock. readWhen runs that first and passes a well-formed
 * answer on to notPast, which compares it with the clock. Refusals are worded as coming from
 * --later, and readWhen rewrites that opening when the text came from elsewhere.
 */
#include "app/WhenAnswer.h"

#include <cctype>
#include <string_view>

#include "app/Options.h"
#include "app/TimeText.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSCalendar.h"

namespace app {
namespace {

// Signs, spaces and empty text all fail, which lets the callers convert with stol and stoi without
// handling exceptions. The cast is needed because isdigit is undefined for negative char values.
bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

host::Failure refused(const std::string& text, const std::string& why) {
  return host::failure("--later " + text + ": " + why);
}

// The last character is the unit and what precedes it is the count: "10m" gives 10 and scale 0,
// "2d" gives 2 and scale 2.
host::Outcome<WhenAnswer> distance(const std::string& text, std::string_view spec) {
  if (spec.size() < 2) return refused(text, "in: takes a count and a unit, such as in:10m");
  std::string_view count = spec.substr(0, spec.size() - 1);
  char unit = spec.back();
  int scale = unit == 'm' ? 0 : unit == 'h' ? 1 : unit == 'd' ? 2 : -1;
  if (scale < 0) return refused(text, "the unit is m (minutes), h (hours) or d (days)");
  // The dialog's counter field holds up to seven digits.
  if (!allDigits(count) || count.size() > 7)
    return refused(text, "the count is a whole number of at least 0");
  // With at most seven digits the count cannot exceed 9999999, so stol cannot overflow.
  return WhenAnswer{AfterDistance{std::stol(std::string(count)), scale}};
}

// The time must be exactly five characters, so 9:30 is refused and 09:30 accepted. The length is
// tested first, which keeps the index and both substr calls in range. 24:00 is refused as well.
host::Outcome<WhenAnswer> onDay(const std::string& text, int day, std::string_view time) {
  if (time.size() != 5 || time[2] != ':' || !allDigits(time.substr(0, 2)) ||
      !allDigits(time.substr(3, 2)))
    return refused(text, "the time of day is HH:MM");
  int hour = std::stoi(std::string(time.substr(0, 2)));
  int minute = std::stoi(std::string(time.substr(3, 2)));
  if (hour > 23) return refused(text, "there is no hour past 23");
  if (minute > 59) return refused(text, "there is no minute past 59");
  return WhenAnswer{OnDayAt{day, hour, minute}};
}

std::string twoDigits(long value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// A time that has gone by would make the dialog send at once, which is not what a person who
// names a time wants; in:0m is the way to say "now".
host::Outcome<WhenAnswer> notPast(const std::string& text, WhenAnswer when) {
  double now = Clock::now();
  // Only day 0 can lie in the past, so tomorrow and workday go unchecked. Both sides are counted
  // in minutes since midnight: at 10:30:45, today:10:30 passes (630 against 630) and today:10:29
  // is refused (629).
  if (const auto* on = std::get_if<OnDayAt>(&when); on && on->day == 0) {
    NSCalendar* calendar = sel::currentCalendar(NSCalendar::classObject());
    auto fields = calendar->fields(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay |
                                       NSCalendarUnitHour | NSCalendarUnitMinute,
                                   now);
    // The minute a person names has not passed while it lasts.
    if (on->hour * 60 + on->minute < fields.hour * 60 + fields.minute) {
      std::string named = twoDigits(on->hour) + ":" + twoDigits(on->minute);
      return refused(text, named + " today has passed (it is " + twoDigits(fields.hour) + ":" +
                               twoDigits(fields.minute) + " now); say tomorrow:" + named +
                               ", or in:0m to send at once");
    }
  }
  // An exact instant is compared as it is, without the allowance for the current minute that a
  // time of day gets.
  if (const auto* at = std::get_if<AtInstant>(&when); at && at->instant < now)
    return refused(text, isoTimeText(at->instant) + " has passed (it is " + isoTimeText(now) +
                             " now); give a later time, or in:0m to send at once");
  return when;
}

}  // namespace

host::Outcome<WhenAnswer> readWhen(const std::string& text, const std::string& source) {
  auto when = readWhenForm(text);
  if (when) when = notPast(text, *when);
  if (when || source == "--later") return when;
  // Each refusal begins with "--later", so cutting those seven characters and putting the source
  // in front leaves the rest of the sentence intact.
  return host::failure(source + when.reason().substr(std::string("--later").size()));
}

host::Outcome<WhenAnswer> readWhenForm(const std::string& text) {
  std::string_view spec(text);
  // Tested before the search for a colon, since this is the one form without any.
  if (spec == "cancel") return WhenAnswer{CancelDialog{}};
  auto colon = spec.find(':');
  if (colon == std::string_view::npos)
    return refused(text,
                   "is not in:N(m|h|d), today:HH:MM, tomorrow:HH:MM, workday:HH:MM, "
                   "at:TIME or cancel");
  // Only the first colon separates, so today:09:30 splits into "today" and "09:30". Both views
  // point into the caller's text and are not kept past this call.
  std::string_view kind = spec.substr(0, colon), rest = spec.substr(colon + 1);
  if (kind == "in") return distance(text, rest);
  if (kind == "today") return onDay(text, 0, rest);
  if (kind == "tomorrow") return onDay(text, 1, rest);
  if (kind == "workday") return onDay(text, 2, rest);
  if (kind == "at") {
    if (auto instant = parseInstant(std::string(rest))) return WhenAnswer{AtInstant{*instant}};
    return refused(text,
                   "the time is a date and a time of day that exist, with an offset, such as "
                   "2026-03-02T17:30+01:00");
  }
  return refused(text,
                 "is not in:N(m|h|d), today:HH:MM, tomorrow:HH:MM, workday:HH:MM, "
                 "at:TIME or cancel");
}

}  // namespace app
