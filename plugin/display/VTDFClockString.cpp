#include "plugin/display/VTDFClockString.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateComponents.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"

namespace {

constexpr char32_t oneOClock = 0x1F550;
constexpr char32_t oneThirty = 0x1F55C;
constexpr char16_t noBreakSpace = 0x00A0;

// The dial shows 12, 1, ..., 11; midnight and noon are both twelve.
NSInteger dialHour(NSInteger hour) {
  const NSInteger folded = hour % 12;
  return folded == 0 ? 12 : folded;
}

// Minutes 15 to 45 show the half hour of the same hour; the face never moves on to the next hour.
char32_t clockFace(NSInteger hour, NSInteger minute) {
  const char32_t first = minute >= 15 && minute <= 45 ? oneThirty : oneOClock;
  return first + static_cast<char32_t>(dialHour(hour) - 1);
}

// Every label of a list or a header asks for the hour and minute of its date; one current
// calendar serves them for as long as the current locale and the default zone are the objects
// they were when it was made, which the platform keeps while the settings stay. Each thread
// keeps its own (calendars are safe to share, but a lock per label is not free), and the fields
// are read straight from it: no components object per label.
struct HourAndMinute {
  NSInteger hour;
  NSInteger minute;
};

HourAndMinute labelTimeOfDay(NSTimeInterval instant) {
  struct Kept {
    rt::Ref<NSCalendar> calendar;
    rt::Ref<NSObject> locale;
    rt::Ref<NSTimeZone> zone;
  };
  thread_local Kept kept;
  // The platform's own answers to +currentLocale and +defaultTimeZone, without the two sends.
  id locale = NSLocale::currentLocale();
  NSTimeZone* zone = NSTimeZone::defaultTimeZone();
  if (!kept.calendar || locale != kept.locale.get() || zone != kept.zone.get()) {
    kept.calendar = sel::currentCalendar(NSCalendar::classObject());
    kept.locale = locale;
    kept.zone = zone;
  }
  if (!kept.calendar) return {0, 0};  // as a nil calendar's components answer
  const NSDateComponents::Fields parts =
      kept.calendar->fields(NSCalendarUnitHour | NSCalendarUnitMinute, instant);
  return {parts.hour, parts.minute};
}

// A label is one of 24 texts; each is made once and handed out again rather than made per row.
NSString* faceText(char32_t face) {
  static const std::array<NSString*, 24> texts = [] {
    std::array<NSString*, 24> made{};
    for (std::size_t i = 0; i < made.size(); ++i) {
      const char32_t fromPlane1 = oneOClock + static_cast<char32_t>(i) - 0x10000;
      made[i] = NSString::make(std::u16string{static_cast<char16_t>(0xD800 + (fromPlane1 >> 10)),
                                              static_cast<char16_t>(0xDC00 + (fromPlane1 & 0x3FF)),
                                              noBreakSpace})
                    .leak();
    }
    return made;
  }();
  return texts[face - oneOClock];
}

}  // namespace

NSString* VTDFClockLabelForInterval(NSTimeInterval sinceReferenceDate) {
  // A NaN date is no time of day; the calendar would answer it with hours far out of range.
  if (std::isnan(sinceReferenceDate)) return nullptr;
  const HourAndMinute time = labelTimeOfDay(sinceReferenceDate);
  return faceText(clockFace(time.hour, time.minute));
}

NSString* VTDFClockLabelForDate(NSDate* date) {
  return date ? VTDFClockLabelForInterval(intervalOf(date)) : nullptr;
}

rt::Ref<NSString> clockStringForDate(NSDate* date) {
  return VTDFClockLabelForDate(date);
}
