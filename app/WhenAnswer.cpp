#include "app/WhenAnswer.h"

#include <cctype>
#include <string_view>

#include "app/Options.h"

namespace app {
namespace {

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

host::Failure refused(const std::string& text, const std::string& why) {
  return host::failure("--later " + text + ": " + why);
}

host::Outcome<WhenAnswer> distance(const std::string& text, std::string_view spec) {
  if (spec.size() < 2) return refused(text, "in: takes a count and a unit, such as in:10m");
  std::string_view count = spec.substr(0, spec.size() - 1);
  char unit = spec.back();
  int scale = unit == 'm' ? 0 : unit == 'h' ? 1 : unit == 'd' ? 2 : -1;
  if (scale < 0) return refused(text, "the unit is m (minutes), h (hours) or d (days)");
  // The dialog's counter field holds up to seven digits.
  if (!allDigits(count) || count.size() > 7)
    return refused(text, "the count is a whole number of at least 0");
  return WhenAnswer{AfterDistance{std::stol(std::string(count)), scale}};
}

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

}  // namespace

host::Outcome<WhenAnswer> readWhen(const std::string& text) {
  std::string_view spec(text);
  if (spec == "cancel") return WhenAnswer{CancelDialog{}};
  auto colon = spec.find(':');
  if (colon == std::string_view::npos)
    return refused(text,
                   "is not in:N(m|h|d), today:HH:MM, tomorrow:HH:MM, workday:HH:MM, "
                   "at:TIME or cancel");
  std::string_view kind = spec.substr(0, colon), rest = spec.substr(colon + 1);
  if (kind == "in") return distance(text, rest);
  if (kind == "today") return onDay(text, 0, rest);
  if (kind == "tomorrow") return onDay(text, 1, rest);
  if (kind == "workday") return onDay(text, 2, rest);
  if (kind == "at") {
    if (auto instant = parseInstant(std::string(rest))) return WhenAnswer{AtInstant{*instant}};
    return refused(text, "the time is ISO 8601 with an offset, such as 2026-03-02T17:30:00+01:00");
  }
  return refused(text,
                 "is not in:N(m|h|d), today:HH:MM, tomorrow:HH:MM, workday:HH:MM, "
                 "at:TIME or cancel");
}

}  // namespace app
