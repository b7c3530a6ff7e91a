// The fields of a date as a calendar splits it (year, month, day, hour, minute, second,
// weekday). A field that was not asked for or not set holds NSDateComponentUndefined; in an
// addition every field counts as an amount, so each may be negative.
#pragma once

#include <limits>

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Objc.h"

// The largest NSInteger marks a field as absent, so that zero and negative amounts remain usable
// values. Code that does arithmetic on a field must compare it with this first: adding 1 to it
// overflows a signed integer, which is undefined behaviour.
inline constexpr NSInteger NSDateComponentUndefined = std::numeric_limits<NSInteger>::max();

struct NSDateComponents : NSObject {
  DEFERRO_OBJECT(NSDateComponents, NSObject);

  // Passed whole to make(), so a caller can fill in just the fields it knows: with year = 2024 and
  // month = 2, the other five stay undefined.
  struct Fields {
    NSInteger year = NSDateComponentUndefined;
    NSInteger month = NSDateComponentUndefined;
    NSInteger day = NSDateComponentUndefined;
    NSInteger hour = NSDateComponentUndefined;
    NSInteger minute = NSDateComponentUndefined;
    NSInteger second = NSDateComponentUndefined;
    NSInteger weekday = NSDateComponentUndefined;
  };

  static rt::Ref<NSDateComponents> make();
  static rt::Ref<NSDateComponents> make(const Fields& fields);

  // The accessors neither check nor normalise: a month of 14 set here reads back as 14, and the
  // undefined marker is returned as it stands.
  NSInteger year() const { return fields_.year; }
  NSInteger month() const { return fields_.month; }
  NSInteger day() const { return fields_.day; }
  NSInteger hour() const { return fields_.hour; }
  NSInteger minute() const { return fields_.minute; }
  NSInteger second() const { return fields_.second; }
  NSInteger weekday() const { return fields_.weekday; }
  void setYear(NSInteger value) { fields_.year = value; }
  void setMonth(NSInteger value) { fields_.month = value; }
  void setDay(NSInteger value) { fields_.day = value; }
  void setHour(NSInteger value) { fields_.hour = value; }
  void setMinute(NSInteger value) { fields_.minute = value; }
  void setSecond(NSInteger value) { fields_.second = value; }
  void setWeekday(NSInteger value) { fields_.weekday = value; }
  id copy() const;

  // Guarded by no lock, so threads that share one object while a setter runs must arrange their
  // own exclusion.
  Fields fields_;
};

namespace sel {
inline constexpr rt::Selector<"day", NSInteger()> day;
inline constexpr rt::Selector<"hour", NSInteger()> hour;
inline constexpr rt::Selector<"minute", NSInteger()> minute;
inline constexpr rt::Selector<"month", NSInteger()> month;
inline constexpr rt::Selector<"second", NSInteger()> second;
inline constexpr rt::Selector<"setDay:", void(NSInteger)> setDay;
inline constexpr rt::Selector<"setHour:", void(NSInteger)> setHour;
inline constexpr rt::Selector<"setMinute:", void(NSInteger)> setMinute;
inline constexpr rt::Selector<"setMonth:", void(NSInteger)> setMonth;
inline constexpr rt::Selector<"setSecond:", void(NSInteger)> setSecond;
inline constexpr rt::Selector<"setWeekday:", void(NSInteger)> setWeekday;
inline constexpr rt::Selector<"setYear:", void(NSInteger)> setYear;
inline constexpr rt::Selector<"weekday", NSInteger()> weekday;
inline constexpr rt::Selector<"year", NSInteger()> year;
}  // namespace sel
