/*
 * Splits instants into Gregorian date fields, builds instants from fields and adds calendar
 * amounts, all in the calendar's time zone. Splitting has two paths: plain arithmetic with a small
 * cache for instants from 1900 to 2200, and an ICU calendar outside that range. Composing, adding
 * and finding the start of a day use ICU throughout. The mutex guards the zone, the locale, the
 * ICU calendar and the cache; icu() and fieldsHeld expect the caller to hold it. Instants are
 * doubles counting seconds from the start of 2001 UTC.
 */
#include "platform/foundation/NSCalendar.h"

#include <unicode/gregocal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/TimeZoneRules.h"

namespace {

constexpr const char* gregorianIdentifier = "gregorian";

// Clamping before the cast keeps a huge amount from wrapping: 5000000000 becomes 1073741823. Half
// the 32-bit range leaves room for the icuOffset added afterwards.
int32_t icuAmount(NSInteger value) {
  return static_cast<int32_t>(std::clamp<NSInteger>(value, INT32_MIN / 2, INT32_MAX / 2));
}

bool isSet(NSInteger value) {
  return value != NSDateComponentUndefined;
}

NSDate* newDate(double instant) {
  return autoreleased(NSDate::make(instant));
}

// The field order in which an addition carries: larger units first, as on the platform.
struct FieldRule {
  // A pointer to a member lets one loop read or write any of the fields.
  NSInteger NSDateComponents::Fields::*member;
  UCalendarDateFields icuField;
  NSCalendarUnit unit;
  // Added when writing to ICU and subtracted when reading: March is 3 here, 3 + (-1) = 2 in ICU,
  // and 2 - (-1) = 3 on the way back.
  int32_t icuOffset;  // the platform counts months from 1, ICU from 0
};

// The order changes results. 30 January 2023 plus one month and one day goes to 28 February and
// then 1 March; adding the day first would end on 28 February. The weekday is for reading: both
// functions that write to ICU skip it, as it follows from the date.
constexpr FieldRule fieldRules[] = {
    {&NSDateComponents::Fields::year, UCAL_YEAR, NSCalendarUnitYear, 0},
    {&NSDateComponents::Fields::month, UCAL_MONTH, NSCalendarUnitMonth, -1},
    {&NSDateComponents::Fields::day, UCAL_DATE, NSCalendarUnitDay, 0},
    {&NSDateComponents::Fields::hour, UCAL_HOUR_OF_DAY, NSCalendarUnitHour, 0},
    {&NSDateComponents::Fields::minute, UCAL_MINUTE, NSCalendarUnitMinute, 0},
    {&NSDateComponents::Fields::second, UCAL_SECOND, NSCalendarUnitSecond, 0},
    {&NSDateComponents::Fields::weekday, UCAL_DAY_OF_WEEK, NSCalendarUnitWeekday, 0},
};

// Building an ICU calendar reads the locale's week data, which costs far more than copying a
// built one; the current calendar is asked for often (every clock-face label asks), and the
// zone and locale seldom change. So one calendar is built per zone and locale and copied.
std::unique_ptr<icu::Calendar> icuCalendar(const TimeZoneRules& rules, const NSLocale& locale) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::Calendar>> built;
  // Held through the clone too, since all callers share the map and its prototypes. Each caller
  // gets a copy of its own because using a calendar changes the time and fields it holds.
  std::lock_guard lock(mutex);
  auto& prototype = built[{rules.name(), locale.identifier()}];
  if (!prototype) {
    UErrorCode status = U_ZERO_ERROR;
    prototype =
        std::make_unique<icu::GregorianCalendar>(rules.icuZone(), locale.icuLocale(), status);
  }
  return std::unique_ptr<icu::Calendar>(prototype->clone());
}

rt::Ref<NSCalendar> makeCalendar(rt::Ref<NSTimeZone> zone, rt::Ref<NSLocale> locale) {
  auto calendar =
      rt::adopt(static_cast<NSCalendar*>(rt::createInstance(NSCalendar::classObject())));
  calendar->timeZone_ = std::move(zone);
  calendar->locale_ = std::move(locale);
  return calendar;
}

}  // namespace

struct NSCalendarClassSide {
  static id current(Class, SEL) { return autoreleased(NSCalendar::makeCurrent()); }
  static id withIdentifier(Class, SEL, NSString* identifier) {
    if (toUTF8(identifier) != gregorianIdentifier) return nil;
    return autoreleased(NSCalendar::makeCurrent());
  }
  // The receiver is adopted so that its reference is dropped on both paths; the caller gets a
  // different object, or nil for any identifier but "gregorian".
  static id initWithIdentifier(NSCalendar* self, SEL, NSString* identifier) {
    rt::Ref<NSCalendar> made = rt::adopt(self);
    if (toUTF8(identifier) != gregorianIdentifier) return nil;
    return NSCalendar::makeCurrent().leak();
  }
};

rt::Ref<NSCalendar> NSCalendar::makeCurrent() {
  return makeCalendar(NSTimeZone::defaultTimeZone(), NSLocale::currentLocale());
}

NSString* NSCalendar::calendarIdentifier() const {
  return autoreleased(NSString::make(gregorianIdentifier));
}

// The reference is taken under the lock, so the zone stays valid for the caller even if
// setTimeZone replaces it right after.
NSTimeZone* NSCalendar::timeZone() {
  std::lock_guard lock(mutex_);
  return autoreleased(timeZone_);
}

void NSCalendar::setTimeZone(NSTimeZone* zone) {
  // Nil selects the default zone, which is looked up before the lock is taken.
  rt::Ref<NSTimeZone> chosen(zone ? zone : NSTimeZone::defaultTimeZone());
  std::lock_guard lock(mutex_);
  // The ICU calendar was built for the old zone, so it is dropped and icu() makes a new one on
  // demand. recent_ can stay: splitByArithmetic compares its rules with the zone's and refreshes
  // it on a mismatch.
  calendar_.reset();
  timeZone_ = std::move(chosen);
}

NSLocale* NSCalendar::locale() {
  std::lock_guard lock(mutex_);
  return autoreleased(locale_);
}

void NSCalendar::setLocale(NSLocale* locale) {
  rt::Ref<NSLocale> chosen(locale ? locale : NSLocale::currentLocale());
  std::lock_guard lock(mutex_);
  // ICU's calendar depends on the locale; the arithmetic path does not, so its cache is left
  // alone.
  calendar_.reset();
  locale_ = std::move(chosen);
}

namespace {

// Instants from 1900 to 2200, where the zone's offsets come from its table and the calendar is
// Gregorian throughout (ICU's switches to Julian in 1582), are split by arithmetic: the list and
// the clock-face labels split dates for every row they draw.
constexpr double firstTabulated = -3187296000.0;  // 1900-01-01 UTC, seconds since 2001
// The upper bound itself is outside the range.
constexpr double lastTabulated = 6279811200.0;    // 2200-01-01 UTC

// Gives nothing for an instant outside the tabulated years, and the caller then turns to ICU. It
// changes recent, so the calendar's mutex must be held.
std::optional<NSDateComponents::Fields> splitByArithmetic(
    NSCalendarUnit units, double instant, const std::shared_ptr<const TimeZoneRules>& zone,
    NSCalendar::Recent& recent) {
  // Written as a negated range test so that NaN, which fails every comparison, is turned away too.
  if (!(instant >= firstTabulated && instant < lastTabulated)) return std::nullopt;
  using namespace std::chrono;
  // One zone offset holds from offsetFrom up to but not including offsetUntil, so neighbouring
  // instants skip the table search. Comparing rules by pointer works because recent shares
  // ownership: a new object cannot take the old one's address meanwhile.
  if (recent.rules != zone || !(instant >= recent.offsetFrom && instant < recent.offsetUntil)) {
    const TimeZoneRules::OffsetStretch stretch = zone->offsetStretchAt(instant);
    if (recent.rules != zone) recent.rules = zone;
    recent.offset = stretch.offset;
    recent.offsetFrom = stretch.from;
    recent.offsetUntil = stretch.until;
  }
  // Local wall-clock seconds counted from 1970, with the fraction dropped downwards.
  const double local =
      std::floor(instant + static_cast<double>(recent.offset) + Clock::referenceDateFrom1970);
  const auto seconds = static_cast<std::int64_t>(local);
  // Floor rather than integer division, for days before 1970: local second -1 is day -1 with 86399
  // seconds gone, which is 23:59:59. Truncation would give day 0 and a negative time.
  const auto number = static_cast<std::int64_t>(std::floor(local / 86400.0));
  const std::int64_t ofDay = seconds - number * 86400;
  NSCalendar::Recent::Day* day = nullptr;
  // The known flag matters because an unused slot could otherwise pass for a real day, such as day
  // 0, 1 January 1970.
  for (NSCalendar::Recent::Day& kept : recent.days)
    if (kept.known && kept.number == number) day = &kept;
  if (!day) {
    // Slots are reused in rotation, so the day stored longest ago is the one replaced.
    day = &recent.days[recent.nextDay];
    recent.nextDay = (recent.nextDay + 1) % recent.days.size();
    const sys_days date{days{number}};
    const year_month_day calendarDate{date};
    *day = {true,
            number,
            static_cast<int>(calendarDate.year()),
            static_cast<unsigned>(calendarDate.month()),
            static_cast<unsigned>(calendarDate.day()),
            weekday{date}.c_encoding() + 1};
  }
  // Units not asked for keep the value that Fields starts with. For the rest, 45296 seconds into
  // the day is 12:34:56: 45296 / 3600 = 12, 45296 / 60 % 60 = 34 and 45296 % 60 = 56. The cached
  // weekday counts from Sunday as 1, since c_encoding gives Sunday as 0.
  NSDateComponents::Fields fields;
  if (units & NSCalendarUnitYear) fields.year = day->year;
  if (units & NSCalendarUnitMonth) fields.month = day->month;
  if (units & NSCalendarUnitDay) fields.day = day->day;
  if (units & NSCalendarUnitHour) fields.hour = ofDay / 3600;
  if (units & NSCalendarUnitMinute) fields.minute = ofDay / 60 % 60;
  if (units & NSCalendarUnitSecond) fields.second = ofDay % 60;
  if (units & NSCalendarUnitWeekday) fields.weekday = day->weekday;
  return fields;
}

}  // namespace

// Made on first need: most splits never need ICU's calendar.
icu::Calendar& NSCalendar::icu() {
  // The caller holds mutex_. The reference lasts until setTimeZone or setLocale drops the
  // calendar.
  if (!calendar_) calendar_ = icuCalendar(*timeZone_->rules(), *locale_);
  return *calendar_;
}

NSDateComponents::Fields NSCalendar::fields(NSCalendarUnit units, double instant) {
  std::lock_guard lock(mutex_);
  return fieldsHeld(units, instant);
}

NSDateComponents::Fields NSCalendar::fieldsHeld(NSCalendarUnit units, double instant) {
  // A zone of its own is read in place; one that follows the default asks for the default's.
  std::shared_ptr<const TimeZoneRules> following;
  // The local pointer keeps the default's rules alive for the whole call; in the other case the
  // zone's own pointer is bound by reference, which saves a reference count change on each split.
  if (timeZone_->followsDefault_ || !timeZone_->rules_) following = timeZone_->rules();
  const std::shared_ptr<const TimeZoneRules>& rules = following ? following : timeZone_->rules_;
  if (auto split = splitByArithmetic(units, instant, rules, recent_)) return *split;
  NSDateComponents::Fields fields;
  UErrorCode status = U_ZERO_ERROR;
  icu().setTime(std::floor(icuMillis(instant)), status);
  for (const FieldRule& rule : fieldRules) {
    if (!(units & rule.unit)) continue;
    int32_t value = icu().get(rule.icuField, status);
    // ICU leaves a failed status as it is, so after an error the remaining fields stay unset as
    // well.
    if (U_SUCCESS(status)) fields.*rule.member = value - rule.icuOffset;
  }
  return fields;
}

double NSCalendar::instantFrom(const NSDateComponents::Fields& fields) {
  std::lock_guard lock(mutex_);
  // Clearing removes what the last use left behind; fields not set below then take ICU's defaults,
  // such as January, the 1st and midnight. The year is set to 1 first because ICU's own default is
  // 1970.
  icu().clear();
  icu().set(UCAL_YEAR, 1);
  for (const FieldRule& rule : fieldRules) {
    NSInteger value = fields.*rule.member;
    // The weekday is left out because it would compete with the day of the month. Values beyond a
    // field's range carry over: month 14 of 2023 becomes February 2024.
    if (rule.icuField != UCAL_DAY_OF_WEEK && isSet(value))
      icu().set(rule.icuField, icuAmount(value) + rule.icuOffset);
  }
  UErrorCode status = U_ZERO_ERROR;
  double millis = icu().getTime(status);
  return U_SUCCESS(status) ? instantFromIcuMillis(millis) : 0;
}

double NSCalendar::instantByAdding(const NSDateComponents::Fields& amounts, double instant) {
  // ICU works in whole milliseconds; the rest of the instant is kept aside and survives, since
  // every amount is whole.
  double startMillis = std::floor(icuMillis(instant));
  std::lock_guard lock(mutex_);
  UErrorCode status = U_ZERO_ERROR;
  icu().setTime(startMillis, status);
  for (const FieldRule& rule : fieldRules) {
    NSInteger amount = amounts.*rule.member;
    // ICU's add keeps the local time of day, so one day across a spring clock change moves the
    // instant by 82800 seconds rather than 86400.
    if (rule.icuField != UCAL_DAY_OF_WEEK && isSet(amount) && amount != 0)
      icu().add(rule.icuField, icuAmount(amount), status);
  }
  double endMillis = icu().getTime(status);
  // One status runs through all the steps, so a failure in any of them returns the starting
  // instant unchanged.
  if (U_FAILURE(status)) return instant;
  // Adding just the difference keeps the part below a millisecond: 10.0004 plus one second is
  // 11.0004.
  return instant + (endMillis - startMillis) / 1000.0;
}

bool NSCalendar::onSameDay(double instant, double other) {
  constexpr NSCalendarUnit dayUnits = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay;
  // One lock covers both splits, so the zone cannot change between them; this is why fieldsHeld is
  // called and not fields, which locks for itself.
  std::lock_guard lock(mutex_);
  const NSDateComponents::Fields first = fieldsHeld(dayUnits, instant);
  const NSDateComponents::Fields second = fieldsHeld(dayUnits, other);
  return first.day == second.day && first.month == second.month && first.year == second.year;
}

// Clears the time of day in local fields and lets ICU turn the result back into an instant, so
// zone changes during the day are accounted for. A failure gives the instant itself.
double NSCalendar::startOfDay(double instant) {
  std::lock_guard lock(mutex_);
  UErrorCode status = U_ZERO_ERROR;
  icu().setTime(std::floor(icuMillis(instant)), status);
  icu().set(UCAL_HOUR_OF_DAY, 0);
  icu().set(UCAL_MINUTE, 0);
  icu().set(UCAL_SECOND, 0);
  icu().set(UCAL_MILLISECOND, 0);
  double millis = icu().getTime(status);
  return U_SUCCESS(status) ? instantFromIcuMillis(millis) : instant;
}

NSDateComponents* NSCalendar::componentsFromDate(NSCalendarUnit units, NSDate* date) {
  if (!date) return nil;
  return autoreleased(NSDateComponents::make(fields(units, intervalOf(date))));
}

NSDate* NSCalendar::dateFromComponents(NSDateComponents* components) {
  if (!components) return nil;
  return newDate(instantFrom(components->fields_));
}

NSDate* NSCalendar::dateByAddingComponents(NSDateComponents* components, NSDate* date,
                                           NSCalendarOptions) {
  if (!components || !date) return nil;
  return newDate(instantByAdding(components->fields_, intervalOf(date)));
}

NSDate* NSCalendar::startOfDayForDate(NSDate* date) {
  if (!date) return nil;
  return newDate(startOfDay(intervalOf(date)));
}

BOOL NSCalendar::isDateInSameDayAsDate(NSDate* date, NSDate* other) {
  if (!date || !other) return NO;
  // Instants on one local day reduce to the same midnight: 09:00 and 23:59 both give 00:00. Exact
  // comparison of doubles works because both come from the same whole number of milliseconds.
  return startOfDay(intervalOf(date)) == startOfDay(intervalOf(other));
}

BOOL NSCalendar::isDateInToday(NSDate* date) {
  if (!date) return NO;
  return startOfDay(intervalOf(date)) == startOfDay(Clock::now());
}

id NSCalendar::copy() {
  rt::Ref<NSTimeZone> zone;
  rt::Ref<NSLocale> locale;
  {
    // The references are taken together under the lock, so the copy cannot pair an old zone with a
    // new locale. The ICU calendar and the cache are not carried over; the copy builds its own
    // when needed.
    std::lock_guard lock(mutex_);
    zone = timeZone_;
    locale = locale_;
  }
  return makeCalendar(std::move(zone), std::move(locale)).leak();
}

DEFERRO_IMPLEMENT(NSCalendar, NSObject) {
  c.method<&NSCalendarClassSide::initWithIdentifier>(sel::initWithCalendarIdentifier)
      .method<&NSCalendar::calendarIdentifier>(sel::calendarIdentifier)
      .method<&NSCalendar::timeZone>(sel::timeZone)
      .method<&NSCalendar::setTimeZone>(sel::setTimeZone)
      .method<&NSCalendar::locale>(sel::locale)
      .method<&NSCalendar::setLocale>(sel::setLocale)
      .method<&NSCalendar::componentsFromDate>(sel::components_fromDate)
      .method<&NSCalendar::dateFromComponents>(sel::dateFromComponents)
      .method<&NSCalendar::dateByAddingComponents>(sel::dateByAddingComponents_toDate_options)
      .method<&NSCalendar::startOfDayForDate>(sel::startOfDayForDate)
      .method<&NSCalendar::isDateInSameDayAsDate>(sel::isDate_inSameDayAsDate)
      .method<&NSCalendar::isDateInToday>(sel::isDateInToday)
      .method<&NSCalendar::copy>(sel::copy);
  // Both selectors run the same function, so each call to either makes a new calendar object.
  c.classMethod<&NSCalendarClassSide::current>(sel::currentCalendar)
      .classMethod<&NSCalendarClassSide::current>(sel::autoupdatingCurrentCalendar)
      .classMethod<&NSCalendarClassSide::withIdentifier>(sel::calendarWithIdentifier);
}
