// A point in time: seconds since the reference date 2001-01-01 00:00:00 UTC. "Now" comes from
// the process clock (Clock.h), so a virtual clock moves every date made from it.
#pragma once

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Objc.h"

struct NSString;

using NSTimeInterval = double;

struct NSDate : NSObject {
  DEFERRO_OBJECT(NSDate, NSObject);

  // About the year 4001 and the year 1: later and earlier than any date in use.
  static constexpr NSTimeInterval distantFutureInterval = 63113904000.0;
  static constexpr NSTimeInterval distantPastInterval = -63114076800.0;

  static rt::Ref<NSDate> make(NSTimeInterval sinceReferenceDate);
  static rt::Ref<NSDate> now();

  NSTimeInterval timeIntervalSinceReferenceDate() const { return interval_; }
  NSTimeInterval timeIntervalSince1970() const;
  NSTimeInterval timeIntervalSinceNow() const;
  NSTimeInterval timeIntervalSinceDate(NSDate* other) const;
  NSDate* dateByAddingTimeInterval(NSTimeInterval seconds) const;
  NSComparisonResult compare(NSDate* other) const;
  NSDate* earlierDate(NSDate* other);
  NSDate* laterDate(NSDate* other);
  BOOL isEqual(id other) const;
  BOOL isEqualToDate(NSDate* other) const;
  NSUInteger hash() const;
  // "2015-03-03 13:05:09 +0000": the instant in UTC, whole seconds.
  NSString* description() const;
  id copy();

  NSTimeInterval interval_ = 0;
};

// The seconds since the reference date of a date; `fallback` for nil.
inline NSTimeInterval intervalOf(NSDate* date, NSTimeInterval fallback = 0) {
  return date ? date->timeIntervalSinceReferenceDate() : fallback;
}

namespace sel {
inline constexpr rt::Selector<"date", id()> date;
inline constexpr rt::Selector<"dateByAddingTimeInterval:", NSDate*(double)>
    dateByAddingTimeInterval;
inline constexpr rt::Selector<"dateWithTimeIntervalSince1970:", id(double)>
    dateWithTimeIntervalSince1970;
inline constexpr rt::Selector<"dateWithTimeIntervalSinceNow:", id(double)>
    dateWithTimeIntervalSinceNow;
inline constexpr rt::Selector<"dateWithTimeIntervalSinceReferenceDate:", NSDate*(double)>
    dateWithTimeIntervalSinceReferenceDate;
inline constexpr rt::Selector<"distantFuture", id()> distantFuture;
inline constexpr rt::Selector<"distantPast", id()> distantPast;
inline constexpr rt::Selector<"earlierDate:", NSDate*(NSDate*)> earlierDate;
inline constexpr rt::Selector<"initWithTimeIntervalSince1970:", id(double)>
    initWithTimeIntervalSince1970;
inline constexpr rt::Selector<"initWithTimeIntervalSinceNow:", id(double)>
    initWithTimeIntervalSinceNow;
inline constexpr rt::Selector<"initWithTimeIntervalSinceReferenceDate:", id(double)>
    initWithTimeIntervalSinceReferenceDate;
inline constexpr rt::Selector<"isEqualToDate:", BOOL(NSDate*)> isEqualToDate;
inline constexpr rt::Selector<"laterDate:", NSDate*(NSDate*)> laterDate;
inline constexpr rt::Selector<"now", id()> now;
inline constexpr rt::Selector<"timeIntervalSince1970", double()> timeIntervalSince1970;
inline constexpr rt::Selector<"timeIntervalSinceDate:", double(NSDate*)> timeIntervalSinceDate;
inline constexpr rt::Selector<"timeIntervalSinceNow", double()> timeIntervalSinceNow;
inline constexpr rt::Selector<"timeIntervalSinceReferenceDate", double()>
    timeIntervalSinceReferenceDate;
}  // namespace sel
