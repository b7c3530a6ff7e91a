/*
 * Implements time zone objects as thin wrappers around shared, read-only TimeZoneRules. Queries
 * obtain their rules through rules(), which yields the zone's own or, for the local zone, the
 * process default at that moment; the query for a date's offset has a shortcut past it. The class
 * methods at the top create zones or change the default, and since the default lives in
 * ProcessSettings, a change reaches existing local zones without touching them.
 */
#include "platform/foundation/NSTimeZone.h"

#include <memory>
#include <utility>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SettingObjects.h"
#include "platform/runtime/NSObject.h"

namespace {

// Lets factories pass on a null reference, so an unknown zone name becomes nil for the sender.
NSTimeZone* handOut(rt::Ref<NSTimeZone> zone) {
  return zone ? autoreleased(std::move(zone)) : nil;
}

// defaultTimeZone is asked for on hot paths: one object per default zone's rules saves making
// one each time. Each object keeps its rules, so no key is reused.
NSTimeZone* defaultZoneObject() {
  return settingObject<const TimeZoneRules*>(
      [] { return ProcessSettings::defaultTimeZone(); },
      [](const std::shared_ptr<const TimeZoneRules>& rules) { return rules.get(); },
      [](std::shared_ptr<const TimeZoneRules> rules) {
        return NSTimeZone::make(std::move(rules)).leak();
      });
}

}  // namespace

struct NSTimeZoneClassSide {
  static id withName(Class, SEL, NSString* name) {
    return handOut(NSTimeZone::named(toUTF8(name)));
  }
  static id forSecondsFromGMT(Class, SEL, NSInteger seconds) {
    auto rules = TimeZoneRules::fixed(seconds);
    // No rules for the requested offset means nil; without this test make would accept the null
    // and produce a zone that follows the default.
    return rules ? handOut(NSTimeZone::make(std::move(rules))) : nil;
  }
  static id defaultZone(Class, SEL) { return NSTimeZone::defaultTimeZone(); }
  static void setDefault(Class, SEL, NSTimeZone* zone) {
    // Stores the rules, not the zone object. Passing the local zone therefore fixes the default to
    // the rules it follows now, rather than making the default refer to itself. A nil zone leaves
    // the setting alone.
    if (zone) ProcessSettings::setDefaultTimeZone(zone->rules());
  }
  static id systemZone(Class, SEL) { return handOut(NSTimeZone::make(TimeZoneRules::system())); }
  static id localZone(Class, SEL) {
    auto zone = NSTimeZone::make(nullptr);
    // Holding no rules of its own, this object looks up the default on every query, unlike the one
    // from defaultZone, which keeps the rules it was made with.
    zone->followsDefault_ = true;
    return handOut(std::move(zone));
  }
};

// Null rules are allowed: rules() then falls back to the default zone.
rt::Ref<NSTimeZone> NSTimeZone::make(std::shared_ptr<const TimeZoneRules> rules) {
  auto zone = rt::adopt(static_cast<NSTimeZone*>(rt::createInstance(classObject())));
  zone->rules_ = std::move(rules);
  return zone;
}

rt::Ref<NSTimeZone> NSTimeZone::named(std::string_view name) {
  auto rules = TimeZoneRules::named(name);
  return rules ? make(std::move(rules)) : nullptr;
}

NSTimeZone* NSTimeZone::defaultTimeZone() {
  return defaultZoneObject();
}

std::shared_ptr<const TimeZoneRules> NSTimeZone::rules() const {
  // Returned as a shared pointer so that the rules stay alive for the caller even if the default
  // is replaced meanwhile.
  return followsDefault_ || !rules_ ? ProcessSettings::defaultTimeZone() : rules_;
}

std::shared_ptr<const TimeZoneRules> rulesOf(NSTimeZone* zone) {
  return zone ? zone->rules() : ProcessSettings::defaultTimeZone();
}

NSString* NSTimeZone::name() const {
  return autoreleased(NSString::make(rules()->name()));
}

NSInteger NSTimeZone::secondsFromGMT() const {
  // Holds for the current instant only; in a zone with daylight saving time the answer changes
  // over the year, so it should not be kept.
  return rules()->secondsFromGMT(Clock::now());
}

NSInteger NSTimeZone::secondsFromGMTForDate(NSDate* date) const {
  double instant = intervalOf(date, Clock::now());
  // A zone of its own answers from its rules directly: no shared pointer changes hands.
  if (!followsDefault_ && rules_) return rules_->secondsFromGMT(instant);
  return rules()->secondsFromGMT(instant);
}

BOOL NSTimeZone::isDaylightSavingTime() const {
  return rules()->isDaylightSavingTime(Clock::now());
}

BOOL NSTimeZone::isDaylightSavingTimeForDate(NSDate* date) const {
  return rules()->isDaylightSavingTime(intervalOf(date, Clock::now()));
}

NSString* NSTimeZone::abbreviation() const {
  // Passes nil, for which the call below supplies the current time.
  return abbreviationForDate(nil);
}

NSString* NSTimeZone::abbreviationForDate(NSDate* date) const {
  return autoreleased(NSString::make(rules()->abbreviation(intervalOf(date, Clock::now()))));
}

BOOL NSTimeZone::isEqual(id other) const {
  NSTimeZone* zone = rt::dynamicCast<NSTimeZone>(other);
  return zone && isEqualToTimeZone(zone);
}

BOOL NSTimeZone::isEqualToTimeZone(NSTimeZone* other) const {
  // Compares only names, so separate objects for one zone are equal, and the local zone equals
  // whichever zone is the default at the moment.
  return other && other->rules()->name() == rules()->name();
}

NSUInteger NSTimeZone::hash() const {
  // Hashes the same name that equality compares, so equal zones hash alike. For the local zone the
  // value can change when the default does.
  return std::hash<std::string>()(rules()->name());
}

NSString* NSTimeZone::description() const {
  // Takes the rules and the time once, so that name, abbreviation, offset and daylight mark all
  // describe the same zone and instant. A zone "X" abbreviated "ABC" at 3600 seconds reads "X
  // (ABC) offset 3600".
  auto current = rules();
  double now = Clock::now();
  return autoreleased(NSString::make(current->name() + " (" + current->abbreviation(now) +
                                     ") offset " + std::to_string(current->secondsFromGMT(now)) +
                                     (current->isDaylightSavingTime(now) ? " (Daylight)" : "")));
}

id NSTimeZone::copy() {
  // Shares the object instead of duplicating it, so a copy of the local zone goes on following the
  // default. The caller owns the added reference.
  return rt::retainObject(this);
}

DEFERRO_IMPLEMENT(NSTimeZone, NSObject) {
  c.method<&NSTimeZone::name>(sel::name)
      .method<&NSTimeZone::secondsFromGMT>(sel::secondsFromGMT)
      .method<&NSTimeZone::secondsFromGMTForDate>(sel::secondsFromGMTForDate)
      .method<&NSTimeZone::isDaylightSavingTime>(sel::isDaylightSavingTime)
      .method<&NSTimeZone::isDaylightSavingTimeForDate>(sel::isDaylightSavingTimeForDate)
      .method<&NSTimeZone::abbreviation>(sel::abbreviation)
      .method<&NSTimeZone::abbreviationForDate>(sel::abbreviationForDate)
      .method<&NSTimeZone::isEqual>(sel::isEqual)
      .method<&NSTimeZone::isEqualToTimeZone>(sel::isEqualToTimeZone)
      .method<&NSTimeZone::hash>(sel::hash)
      .method<&NSTimeZone::description>(sel::description)
      .method<&NSTimeZone::copy>(sel::copy);
  // These are static functions that take the receiving class and the selector as their first two
  // parameters, ahead of the message's own arguments.
  c.classMethod<&NSTimeZoneClassSide::withName>(sel::timeZoneWithName)
      .classMethod<&NSTimeZoneClassSide::forSecondsFromGMT>(sel::timeZoneForSecondsFromGMT)
      .classMethod<&NSTimeZoneClassSide::defaultZone>(sel::defaultTimeZone)
      .classMethod<&NSTimeZoneClassSide::setDefault>(sel::setDefaultTimeZone)
      .classMethod<&NSTimeZoneClassSide::systemZone>(sel::systemTimeZone)
      .classMethod<&NSTimeZoneClassSide::localZone>(sel::localTimeZone);
}
