/*
 * Turns instants and distances in time into text. Both instant forms build a new formatter per
 * call inside their own autorelease pool and return a plain string that outlives it.
 */
#include "app/TimeText.h"

#include <cmath>
#include <string_view>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/runtime/Objc.h"

namespace app {

std::string localTimeText(double instant) {
  rt::AutoreleasePool pool;
  auto formatter = NSDateFormatter::make();
  formatter->setLocale(NSLocale::currentLocale());
  formatter->setTimeZone(NSTimeZone::defaultTimeZone());
  formatter->setDateStyle(NSDateFormatterMediumStyle);
  formatter->setTimeStyle(NSDateFormatterShortStyle);
  auto date = NSDate::make(instant);
  std::string text = toUTF8(formatter->stringFromDate(date));
  // The abbreviation is asked for this date, not for today, so a summer instant told in winter
  // gets its summer name. Without one the text ends after the time.
  if (NSString* zone = NSTimeZone::defaultTimeZone()->abbreviationForDate(date))
    text += " " + toUTF8(zone);
  return text;
}

std::string isoTimeText(double instant) {
  rt::AutoreleasePool pool;
  auto formatter = NSDateFormatter::make();
  // A fixed locale keeps the user's own calendar and digits out of a text that programs parse.
  formatter->setLocale(NSLocale::make("en_US_POSIX"));
  formatter->setTimeZone(NSTimeZone::defaultTimeZone());
  formatter->setDateFormat("yyyy-MM-dd'T'HH:mm:ssxxx"_ns);
  return toUTF8(formatter->stringFromDate(NSDate::make(instant)));
}

std::string untilText(double seconds) {
  // Written as a negation so that a NaN also gives "now" and never reaches the integer conversion.
  if (!(seconds > 0)) return "now";
  constexpr struct {
    long long size;
    std::string_view name;
  } units[] = {{86400, "d"}, {3600, "h"}, {60, "min"}, {1, "s"}};
  // Rounding up turns 59.2 into 60, told as "in 1 min".
  long long left = static_cast<long long>(std::ceil(seconds));
  std::string text = "in";
  int told = 0;
  for (const auto& unit : units) {
    long long count = left / unit.size;
    // After the largest unit, only the next one down is told, and only when it is not zero.
    if (told == 0 && count == 0) continue;
    if (count > 0) {
      text += " " + std::to_string(count) + " " + std::string(unit.name);
      left -= count * unit.size;
    }
    // A zero unit counts as told too: 3605 seconds give "in 1 h", and the 5 seconds are left out.
    if (++told == 2) break;
  }
  return text;
}

}  // namespace app
