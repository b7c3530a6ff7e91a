// The Gregorian calendar on ICU: splits instants into fields in its time zone, builds instants
// from fields, and adds amounts of fields without wrapping (an overflow carries into the next
// larger unit). Safe to share between threads.
#pragma once

#include <unicode/calendar.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/foundation/NSDateComponents.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSObjCRuntime.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/runtime/Objc.h"

struct NSDate;
struct NSString;

using NSCalendarUnit = NSUInteger;
inline constexpr NSCalendarUnit NSCalendarUnitYear = 1 << 2;
inline constexpr NSCalendarUnit NSCalendarUnitMonth = 1 << 3;
inline constexpr NSCalendarUnit NSCalendarUnitDay = 1 << 4;
inline constexpr NSCalendarUnit NSCalendarUnitHour = 1 << 5;
inline constexpr NSCalendarUnit NSCalendarUnitMinute = 1 << 6;
inline constexpr NSCalendarUnit NSCalendarUnitSecond = 1 << 7;
inline constexpr NSCalendarUnit NSCalendarUnitWeekday = 1 << 9;
// The names of the releases before 10.10, same values.
inline constexpr NSCalendarUnit NSYearCalendarUnit = NSCalendarUnitYear;
inline constexpr NSCalendarUnit NSMonthCalendarUnit = NSCalendarUnitMonth;
inline constexpr NSCalendarUnit NSDayCalendarUnit = NSCalendarUnitDay;
inline constexpr NSCalendarUnit NSHourCalendarUnit = NSCalendarUnitHour;
inline constexpr NSCalendarUnit NSMinuteCalendarUnit = NSCalendarUnitMinute;
inline constexpr NSCalendarUnit NSSecondCalendarUnit = NSCalendarUnitSecond;
inline constexpr NSCalendarUnit NSWeekdayCalendarUnit = NSCalendarUnitWeekday;

using NSCalendarOptions = NSUInteger;

struct NSCalendar : NSObject {
  DEFERRO_OBJECT(NSCalendar, NSObject);

  // A Gregorian calendar in the current locale and the default time zone of this moment.
  static rt::Ref<NSCalendar> makeCurrent();

  NSString* calendarIdentifier() const;
  NSTimeZone* timeZone();
  void setTimeZone(NSTimeZone* zone);
  NSLocale* locale();
  void setLocale(NSLocale* locale);

  // Only the fields named by `units` are filled; weekday counts 1 for Sunday to 7 for Saturday.
  NSDateComponents::Fields fields(NSCalendarUnit units, double instant);
  // Unset fields take their smallest value (the year 1, January, the 1st, 00:00:00); values out
  // of range carry over. The weekday is not used.
  double instantFrom(const NSDateComponents::Fields& fields);
  // Adds the set fields, larger units first; days and larger keep the wall-clock time, hours
  // and smaller are exact amounts of time. Fractions of a second of `instant` carry over.
  double instantByAdding(const NSDateComponents::Fields& amounts, double instant);
  double startOfDay(double instant);
  // Whether the two instants fall on the same local date (year, month and day) in this
  // calendar's zone, as comparing their fields would tell, under one lock.
  bool onSameDay(double instant, double other);

  NSDateComponents* componentsFromDate(NSCalendarUnit units, NSDate* date);
  NSDate* dateFromComponents(NSDateComponents* components);
  NSDate* dateByAddingComponents(NSDateComponents* components, NSDate* date,
                                 NSCalendarOptions options);
  NSDate* startOfDayForDate(NSDate* date);
  BOOL isDateInSameDayAsDate(NSDate* date, NSDate* other);
  BOOL isDateInToday(NSDate* date);
  id copy();

  // What splits by arithmetic looked up last: the zone's offset with the stretch of time it
  // holds for, and the dates of the two latest local days (a list asks for the day of a row and
  // of now, row after row). Turning a day number into a date is most of a split's work. With the
  // mutex held.
  struct Recent {
    std::shared_ptr<const TimeZoneRules> rules;
    long offset = 0;
    double offsetFrom = 0;
    double offsetUntil = 0;
    struct Day {
      bool known = false;
      std::int64_t number = 0;  // days since 1970-01-01, local
      int year = 0;
      unsigned month = 0;
      unsigned day = 0;
      unsigned weekday = 0;  // 1 for Sunday
    };
    std::array<Day, 2> days;
    std::size_t nextDay = 0;  // the one to give to a day not kept
  };

  std::mutex mutex_;
  Recent recent_;
  icu::Calendar& icu();                                                       // with the mutex held
  NSDateComponents::Fields fieldsHeld(NSCalendarUnit units, double instant);  // likewise
  std::unique_ptr<icu::Calendar> calendar_;
  rt::Ref<NSTimeZone> timeZone_;
  rt::Ref<NSLocale> locale_;
};

struct NSDate;
struct NSDateComponents;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"autoupdatingCurrentCalendar", id()> autoupdatingCurrentCalendar;
inline constexpr rt::Selector<"calendarIdentifier", NSString*()> calendarIdentifier;
inline constexpr rt::Selector<"calendarWithIdentifier:", id(NSString*)> calendarWithIdentifier;
inline constexpr rt::Selector<"components:fromDate:", NSDateComponents*(NSUInteger, NSDate*)>
    components_fromDate;
inline constexpr rt::Selector<"currentCalendar", NSCalendar*()> currentCalendar;
inline constexpr rt::Selector<"dateByAddingComponents:toDate:options:",
                              NSDate*(NSDateComponents*, NSDate*, NSUInteger)>
    dateByAddingComponents_toDate_options;
inline constexpr rt::Selector<"dateFromComponents:", NSDate*(NSDateComponents*)> dateFromComponents;
inline constexpr rt::Selector<"initWithCalendarIdentifier:", id(NSString*)>
    initWithCalendarIdentifier;
inline constexpr rt::Selector<"isDate:inSameDayAsDate:", BOOL(NSDate*, NSDate*)>
    isDate_inSameDayAsDate;
inline constexpr rt::Selector<"isDateInToday:", BOOL(NSDate*)> isDateInToday;
inline constexpr rt::Selector<"startOfDayForDate:", NSDate*(NSDate*)> startOfDayForDate;
}  // namespace sel
