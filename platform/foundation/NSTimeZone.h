// A time zone: a name and the offset rules behind it (TimeZoneRules, shared per zone). The
// default zone is a process setting (ProcessSettings.h); the local zone follows it.
#pragma once

#include <memory>
#include <string_view>

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/foundation/TimeZoneRules.h"
#include "platform/runtime/Objc.h"

struct NSDate;
struct NSString;

struct NSTimeZone : NSObject {
  DEFERRO_OBJECT(NSTimeZone, NSObject);

  static rt::Ref<NSTimeZone> make(std::shared_ptr<const TimeZoneRules> rules);
  // Null for an unknown name.
  static rt::Ref<NSTimeZone> named(std::string_view name);
  static NSTimeZone* defaultTimeZone();

  // The rules in force: this zone's own, or the default zone's at this moment for the local zone.
  std::shared_ptr<const TimeZoneRules> rules() const;

  NSString* name() const;
  NSInteger secondsFromGMT() const;
  NSInteger secondsFromGMTForDate(NSDate* date) const;
  BOOL isDaylightSavingTime() const;
  BOOL isDaylightSavingTimeForDate(NSDate* date) const;
  NSString* abbreviation() const;
  NSString* abbreviationForDate(NSDate* date) const;
  BOOL isEqual(id other) const;
  BOOL isEqualToTimeZone(NSTimeZone* other) const;
  NSUInteger hash() const;
  NSString* description() const;
  id copy();

  std::shared_ptr<const TimeZoneRules> rules_;
  bool followsDefault_ = false;
};

// The zone's rules, or the default zone's for nil.
std::shared_ptr<const TimeZoneRules> rulesOf(NSTimeZone* zone);

struct NSDate;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"abbreviation", NSString*()> abbreviation;
inline constexpr rt::Selector<"abbreviationForDate:", NSString*(NSDate*)> abbreviationForDate;
inline constexpr rt::Selector<"defaultTimeZone", NSTimeZone*()> defaultTimeZone;
inline constexpr rt::Selector<"isDaylightSavingTime", BOOL()> isDaylightSavingTime;
inline constexpr rt::Selector<"isDaylightSavingTimeForDate:", BOOL(NSDate*)>
    isDaylightSavingTimeForDate;
inline constexpr rt::Selector<"isEqualToTimeZone:", BOOL(NSTimeZone*)> isEqualToTimeZone;
inline constexpr rt::Selector<"localTimeZone", id()> localTimeZone;
inline constexpr rt::Selector<"secondsFromGMT", NSInteger()> secondsFromGMT;
inline constexpr rt::Selector<"secondsFromGMTForDate:", NSInteger(NSDate*)> secondsFromGMTForDate;
inline constexpr rt::Selector<"setDefaultTimeZone:", void(NSTimeZone*)> setDefaultTimeZone;
inline constexpr rt::Selector<"systemTimeZone", id()> systemTimeZone;
inline constexpr rt::Selector<"timeZoneForSecondsFromGMT:", id(NSInteger)>
    timeZoneForSecondsFromGMT;
inline constexpr rt::Selector<"timeZoneWithName:", id(NSString*)> timeZoneWithName;
}  // namespace sel
