/*
 * Keeps an instant as a double of seconds since the reference date and does arithmetic, ordering
 * and equality on that number. Counts from 1970 are converted on the way in and out by one
 * constant, and everything relative to now asks Clock. Class methods build autoreleased dates
 * through newDate, while the init methods write into an object that already exists.
 */
#include "platform/foundation/NSDate.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// Builds an instance of the given class, so a factory called on a subclass yields that subclass. A
// null from the cast is passed on with no interval written.
NSDate* newDate(Class cls, NSTimeInterval interval) {
  auto date = rt::adopt(rt::cast<NSDate>(rt::createInstance(cls)));
  if (date) date->interval_ = interval;
  return autoreleased(std::move(date));
}

}  // namespace

struct NSDateClassSide {
  static id date(Class self, SEL) { return newDate(self, Clock::now()); }
  static id sinceNow(Class self, SEL, NSTimeInterval seconds) {
    return newDate(self, Clock::now() + seconds);
  }
  static id since1970(Class self, SEL, NSTimeInterval seconds) {
    // The 1970 count is the larger one: an argument equal to referenceDateFrom1970 gives 0, the
    // reference date itself. timeIntervalSince1970 adds the same constant back.
    return newDate(self, seconds - Clock::referenceDateFrom1970);
  }
  static id sinceReferenceDate(Class self, SEL, NSTimeInterval seconds) {
    return newDate(self, seconds);
  }
  static id distantFuture(Class self, SEL) { return newDate(self, NSDate::distantFutureInterval); }
  static id distantPast(Class self, SEL) { return newDate(self, NSDate::distantPastInterval); }
  static NSTimeInterval referenceIntervalNow(Class, SEL) { return Clock::now(); }

  // The clock is read when init runs, not when the object is allocated.
  static id init(NSDate* self, SEL) {
    self->interval_ = Clock::now();
    return self;
  }
  static id initSinceNow(NSDate* self, SEL, NSTimeInterval seconds) {
    self->interval_ = Clock::now() + seconds;
    return self;
  }
  static id initSinceReferenceDate(NSDate* self, SEL, NSTimeInterval seconds) {
    self->interval_ = seconds;
    return self;
  }
  static id initSince1970(NSDate* self, SEL, NSTimeInterval seconds) {
    self->interval_ = seconds - Clock::referenceDateFrom1970;
    return self;
  }
};

// Unlike newDate, this makes a plain NSDate and hands the caller an owning reference instead of an
// autoreleased object.
rt::Ref<NSDate> NSDate::make(NSTimeInterval sinceReferenceDate) {
  auto date = rt::adopt(static_cast<NSDate*>(rt::createInstance(classObject())));
  date->interval_ = sinceReferenceDate;
  return date;
}

rt::Ref<NSDate> NSDate::now() {
  return make(Clock::now());
}

NSTimeInterval NSDate::timeIntervalSince1970() const {
  return interval_ + Clock::referenceDateFrom1970;
}

// Positive for the future: an interval of 100 read when the clock says 40 gives 60. The answer
// shrinks as the clock advances.
NSTimeInterval NSDate::timeIntervalSinceNow() const {
  return interval_ - Clock::now();
}

// A nil date counts as the reference date, because intervalOf falls back to 0, so the result is
// then this date's own interval.
NSTimeInterval NSDate::timeIntervalSinceDate(NSDate* other) const {
  return interval_ - intervalOf(other);
}

// Passing isa keeps the class of the receiver; the receiver itself is not changed.
NSDate* NSDate::dateByAddingTimeInterval(NSTimeInterval seconds) const {
  return newDate(isa, interval_ + seconds);
}

// Nil is ordered as interval 0, so a date before 2001 comes out as ascending against it.
NSComparisonResult NSDate::compare(NSDate* other) const {
  NSTimeInterval theirs = intervalOf(other);
  if (interval_ < theirs) return NSOrderedAscending;
  if (interval_ > theirs) return NSOrderedDescending;
  return NSOrderedSame;
}

// A tie or a nil argument returns the receiver; laterDate does the same.
NSDate* NSDate::earlierDate(NSDate* other) {
  return other && other->interval_ < interval_ ? other : this;
}

NSDate* NSDate::laterDate(NSDate* other) {
  return other && other->interval_ > interval_ ? other : this;
}

BOOL NSDate::isEqual(id other) const {
  NSDate* date = rt::dynamicCast<NSDate>(other);
  return date && isEqualToDate(date);
}

// Compares the doubles exactly, so dates a fraction of a second apart are not equal, even where
// description prints them alike.
BOOL NSDate::isEqualToDate(NSDate* other) const {
  return other && other->interval_ == interval_;
}

// Equal intervals share a floor and so a hash; 10.2 and 10.9 both hash to 10 though they are
// unequal, which a hash may do. The step through long long is needed for dates before 2001, since
// converting a negative double straight to an unsigned type is undefined.
NSUInteger NSDate::hash() const {
  return static_cast<NSUInteger>(static_cast<long long>(std::floor(interval_)));
}

NSString* NSDate::description() const {
  using namespace std::chrono;
  // Rounding down, not toward zero, matters before 1970: -0.5 becomes -1. The day is then floored
  // to -1 as well, leaving 86399 seconds, which prints as 1969-12-31 23:59:59.
  auto seconds = static_cast<long long>(std::floor(timeIntervalSince1970()));
  sys_seconds instant{std::chrono::seconds(seconds)};
  sys_days day = floor<days>(instant);
  year_month_day ymd(day);
  hh_mm_ss<std::chrono::seconds> time(instant - day);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02lld +0000", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), long(time.hours().count()),
                long(time.minutes().count()), static_cast<long long>(time.seconds().count()));
  return autoreleased(NSString::make(text));
}

// The interval is written only while a date is made or initialized, so sharing the object serves
// as a copy.
id NSDate::copy() {
  return rt::retainObject(this);
}

DEFERRO_IMPLEMENT(NSDate, NSObject) {
  c.method<&NSDateClassSide::init>(sel::init)
      .method<&NSDateClassSide::initSinceNow>(sel::initWithTimeIntervalSinceNow)
      .method<&NSDateClassSide::initSinceReferenceDate>(sel::initWithTimeIntervalSinceReferenceDate)
      .method<&NSDateClassSide::initSince1970>(sel::initWithTimeIntervalSince1970)
      .method<&NSDate::timeIntervalSinceReferenceDate>(sel::timeIntervalSinceReferenceDate)
      .method<&NSDate::timeIntervalSince1970>(sel::timeIntervalSince1970)
      .method<&NSDate::timeIntervalSinceNow>(sel::timeIntervalSinceNow)
      .method<&NSDate::timeIntervalSinceDate>(sel::timeIntervalSinceDate)
      .method<&NSDate::dateByAddingTimeInterval>(sel::dateByAddingTimeInterval)
      .method<&NSDate::compare>(sel::compare)
      .method<&NSDate::earlierDate>(sel::earlierDate)
      .method<&NSDate::laterDate>(sel::laterDate)
      .method<&NSDate::isEqual>(sel::isEqual)
      .method<&NSDate::isEqualToDate>(sel::isEqualToDate)
      .method<&NSDate::hash>(sel::hash)
      .method<&NSDate::description>(sel::description)
      .method<&NSDate::copy>(sel::copy);
  // The selector timeIntervalSinceReferenceDate is registered on both sides: an instance answers
  // its own interval, the class answers the present one. The selectors date and now share one
  // function.
  c.classMethod<&NSDateClassSide::date>(sel::date)
      .classMethod<&NSDateClassSide::date>(sel::now)
      .classMethod<&NSDateClassSide::sinceNow>(sel::dateWithTimeIntervalSinceNow)
      .classMethod<&NSDateClassSide::since1970>(sel::dateWithTimeIntervalSince1970)
      .classMethod<&NSDateClassSide::sinceReferenceDate>(
          sel::dateWithTimeIntervalSinceReferenceDate)
      .classMethod<&NSDateClassSide::distantFuture>(sel::distantFuture)
      .classMethod<&NSDateClassSide::distantPast>(sel::distantPast)
      .classMethod<&NSDateClassSide::referenceIntervalNow>(sel::timeIntervalSinceReferenceDate);
}
