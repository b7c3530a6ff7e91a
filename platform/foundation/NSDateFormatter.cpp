/*
 * Turns instants into text and text into instants through an ICU formatter that is built on first
 * need from the locale, the time zone and either a pattern or a pair of styles. Each setter stores
 * its value and drops the built formatter together with the remembered results, so the next call
 * rebuilds. One mutex guards all of this: the methods that callers use take it, while icuFormatter
 * and forgetFormatter expect it to be held. Parsing tries a plain reader first and falls back to
 * ICU.
 */
#include "platform/foundation/NSDateFormatter.h"

#include <unicode/dtptngen.h>

#include <cmath>
#include <map>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/runtime/NSObject.h"

namespace {

icu::UnicodeString icuText(std::u16string_view text) {
  return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

// ICU's buffer need not end in a zero, so the length is passed along.
std::u16string plainText(const icu::UnicodeString& text) {
  return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

// Values outside the enumeration fall out of the switch too and count as no style.
icu::DateFormat::EStyle icuStyle(NSDateFormatterStyle style) {
  switch (style) {
    case NSDateFormatterShortStyle:
      return icu::DateFormat::kShort;
    case NSDateFormatterMediumStyle:
      return icu::DateFormat::kMedium;
    case NSDateFormatterLongStyle:
      return icu::DateFormat::kLong;
    case NSDateFormatterFullStyle:
      return icu::DateFormat::kFull;
    case NSDateFormatterNoStyle:
      break;
  }
  return icu::DateFormat::kNone;
}

// Pattern generators load a locale's whole pattern data, so each locale gets one, kept.
class PatternGenerators {
 public:
  static std::u16string bestPattern(std::u16string_view skeleton, const icu::Locale& locale) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>> byLocale;
    // The lock covers the use of the generator as well as the lookup, since callers with the same
    // locale share one generator.
    std::lock_guard lock(mutex);
    // Indexing adds an empty entry for a new locale. If creation fails the entry stays null, so
    // this call gives an empty pattern and the next one tries again.
    auto& generator = byLocale[locale.getName()];
    UErrorCode status = U_ZERO_ERROR;
    if (!generator) {
      generator.reset(icu::DateTimePatternGenerator::createInstance(locale, status));
      if (U_FAILURE(status)) generator.reset();
    }
    if (!generator) return std::u16string();
    icu::UnicodeString pattern = generator->getBestPattern(icuText(skeleton), status);
    return U_SUCCESS(status) ? plainText(pattern) : std::u16string();
  }
};

}  // namespace

struct NSDateFormatterClassSide {
  static id init(NSDateFormatter* self, SEL) {
    self->prepare();
    return self;
  }
  // The options argument is not used. A nil template gives nil, whereas a template that yields no
  // pattern gives an empty string.
  static id formatFromTemplate(Class, SEL, NSString* skeleton, NSUInteger, NSLocale* locale) {
    if (!skeleton) return nil;
    return autoreleased(
        NSString::make(NSDateFormatter::patternFromTemplate(skeleton->utf16(), locale)));
  }
};

rt::Ref<NSDateFormatter> NSDateFormatter::make() {
  auto formatter = rt::adopt(static_cast<NSDateFormatter*>(rt::createInstance(classObject())));
  formatter->prepare();
  return formatter;
}

// Gives a new formatter its starting locale and zone, for both make and init. They are looked up
// once here, and the pattern and styles are left alone.
void NSDateFormatter::prepare() {
  std::lock_guard lock(mutex_);
  locale_ = NSLocale::currentLocale();
  timeZone_ = NSTimeZone::defaultTimeZone();
  forgetFormatter();
}

// Call with the mutex held. The remembered texts go too, because they depend on the same settings.
// parseCalendar_ can stay: parsed calls icuFormatter before using it, and a rebuild replaces it.
void NSDateFormatter::forgetFormatter() {
  formatter_.reset();
  plainReader_.reset();
  plainReaderMade_ = false;
  lastFormatted_ = {};
  lastParsed_ = {};
}

std::u16string NSDateFormatter::patternFromTemplate(std::u16string_view skeleton,
                                                    NSLocale* locale) {
  return PatternGenerators::bestPattern(skeleton, icuLocaleOf(locale));
}

// Call with the mutex held. Returns null when ICU cannot build the formatter; nothing is kept
// then, so the next call tries again.
icu::SimpleDateFormat* NSDateFormatter::icuFormatter() {
  if (formatter_) return formatter_.get();
  icu::Locale locale = icuLocaleOf(locale_);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::SimpleDateFormat> built;
  // Either style being set outranks the pattern, which is used only when both are none.
  if (dateStyle_ != NSDateFormatterNoStyle || timeStyle_ != NSDateFormatterNoStyle) {
    std::unique_ptr<icu::DateFormat> styled(icu::DateFormat::createDateTimeInstance(
        icuStyle(dateStyle_), icuStyle(timeStyle_), locale));
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get())) {
      // Ownership must leave styled before built takes the pointer, or both would delete the same
      // object. If the cast fails, styled deletes its object and built stays null.
      styled.release();
      built.reset(simple);
    }
  } else {
    built = std::make_unique<icu::SimpleDateFormat>(icuText(pattern_), locale, status);
    if (U_FAILURE(status)) built.reset();
  }
  if (!built) return nullptr;
  built->setTimeZone(rulesOf(timeZone_)->icuZone());
  built->setLenient(false);
  // Cloned only after the zone and strictness are set, so that the calendar used for parsing
  // carries both. Being strict, it refuses 30 February instead of rolling it into March.
  parseCalendar_.reset(built->getCalendar()->clone());
  formatter_ = std::move(built);
  return formatter_.get();
}

// Formats afresh each time and leaves the result remembered by formattedText alone.
std::u16string NSDateFormatter::formatted(double instant) {
  std::lock_guard lock(mutex_);
  icu::SimpleDateFormat* formatter = icuFormatter();
  if (!formatter) return std::u16string();
  icu::UnicodeString text;
  // Floor rounds down for negative counts too: -0.5 milliseconds becomes -1, not 0.
  formatter->format(std::floor(icuMillis(instant)), text);
  return plainText(text);
}

// Writes instant only on success, and succeeds only if the whole text is read and its fields make
// a real date.
bool NSDateFormatter::parsed(std::u16string_view text, double& instant) {
  if (text.empty()) return false;
  std::lock_guard lock(mutex_);
  // A remembered refusal is answered here too, so a bad text that comes again is not parsed again.
  if (lastParsed_.remembered && lastParsed_.text == text) {
    if (lastParsed_.read) instant = lastParsed_.instant;
    return lastParsed_.read;
  }
  icu::SimpleDateFormat* formatter = icuFormatter();
  if (!formatter) return false;
  // Recorded as refused in advance, so each failing return below leaves the right answer behind;
  // the two successes overwrite it. A formatter that could not be built returned earlier and is
  // not remembered.
  lastParsed_ = {std::u16string(text), true, false, 0};
  // Fields that the pattern lacks read as those of 1 January 2000, 00:00, as on the platform.
  icu::Calendar& reading = *parseCalendar_;
  // The calendar is reused between calls, and set touches only six fields, so whatever else the
  // last text left must be cleared first.
  reading.clear();
  reading.set(2000, UCAL_JANUARY, 1, 0, 0, 0);
  // The plain reader is made at the first read, so that a formatter that only formats never
  // pays for it. The calendar, not the reader, judges whether the fields make a date, as it does
  // after ICU's parse; a text the calendar refuses goes to ICU too, which refuses it.
  if (!plainReaderMade_) {
    plainReader_ = PlainDateReader::forFormatter(*formatter);
    plainReaderMade_ = true;
  }
  if (plainReader_ && plainReader_->read(text, reading)) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = reading.getTime(status);
    if (U_SUCCESS(status)) {
      instant = instantFromIcuMillis(millis);
      lastParsed_.read = true;
      lastParsed_.instant = instant;
      return true;
    }
    // The refused fields are still in the calendar and would mix with those ICU reads next.
    reading.clear();
    reading.set(2000, UCAL_JANUARY, 1, 0, 0, 0);
  }
  icu::UnicodeString input = icuText(text);
  icu::ParsePosition position(0);
  formatter->parse(input, reading, position);
  // ICU is content to match just the start of a text. With the pattern "yyyy", "2015x" stops at
  // index 4 of 5 and is refused here.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return false;
  UErrorCode status = U_ZERO_ERROR;
  UDate millis = reading.getTime(status);
  if (U_FAILURE(status)) return false;
  instant = instantFromIcuMillis(millis);
  lastParsed_.read = true;
  lastParsed_.instant = instant;
  return true;
}

// With a style set, this is the pattern ICU chose for the locale, which may build the formatter;
// if that fails the result is empty.
NSString* NSDateFormatter::dateFormat() {
  std::lock_guard lock(mutex_);
  if (dateStyle_ == NSDateFormatterNoStyle && timeStyle_ == NSDateFormatterNoStyle)
    return autoreleased(NSString::make(pattern_));
  icu::UnicodeString pattern;
  if (icu::SimpleDateFormat* formatter = icuFormatter()) formatter->toPattern(pattern);
  return autoreleased(NSString::make(plainText(pattern)));
}

void NSDateFormatter::setDateFormat(NSString* format) {
  std::lock_guard lock(mutex_);
  pattern_ = format ? std::u16string(format->utf16()) : std::u16string();
  // Both styles must be cleared, or icuFormatter would go on ignoring the new pattern.
  dateStyle_ = timeStyle_ = NSDateFormatterNoStyle;
  forgetFormatter();
}

NSLocale* NSDateFormatter::locale() {
  std::lock_guard lock(mutex_);
  return autoreleased(locale_);
}

void NSDateFormatter::setLocale(NSLocale* locale) {
  // Nil selects the current locale, looked up before the lock is taken. setTimeZone treats nil the
  // same way with the default zone.
  rt::Ref<NSLocale> chosen(locale ? locale : NSLocale::currentLocale());
  std::lock_guard lock(mutex_);
  locale_ = std::move(chosen);
  forgetFormatter();
}

NSTimeZone* NSDateFormatter::timeZone() {
  std::lock_guard lock(mutex_);
  return autoreleased(timeZone_);
}

void NSDateFormatter::setTimeZone(NSTimeZone* zone) {
  rt::Ref<NSTimeZone> chosen(zone ? zone : NSTimeZone::defaultTimeZone());
  std::lock_guard lock(mutex_);
  timeZone_ = std::move(chosen);
  forgetFormatter();
}

NSDateFormatterStyle NSDateFormatter::dateStyle() {
  std::lock_guard lock(mutex_);
  return dateStyle_;
}

// The pattern is kept, so it applies again once both styles are back to none.
void NSDateFormatter::setDateStyle(NSDateFormatterStyle style) {
  std::lock_guard lock(mutex_);
  dateStyle_ = style;
  forgetFormatter();
}

NSDateFormatterStyle NSDateFormatter::timeStyle() {
  std::lock_guard lock(mutex_);
  return timeStyle_;
}

void NSDateFormatter::setTimeStyle(NSDateFormatterStyle style) {
  std::lock_guard lock(mutex_);
  timeStyle_ = style;
  forgetFormatter();
}

NSString* NSDateFormatter::formattedText(double instant) {
  std::lock_guard lock(mutex_);
  // The text is tested first because an empty record also holds an instant, which could match.
  // Asking again for the same instant returns the same string object; a failed build is not
  // remembered.
  if (!lastFormatted_.text || lastFormatted_.instant != instant) {
    icu::SimpleDateFormat* formatter = icuFormatter();
    if (!formatter) return autoreleased(NSString::make(std::u16string()));
    icu::UnicodeString text;
    formatter->format(std::floor(icuMillis(instant)), text);
    lastFormatted_ = {instant, NSString::make(plainText(text))};
  }
  return autoreleased(lastFormatted_.text);
}

NSString* NSDateFormatter::stringFromDate(NSDate* date) {
  if (!date) return nil;
  return formattedText(intervalOf(date));
}

// Nil stands for both a missing text and one that cannot be read in full.
NSDate* NSDateFormatter::dateFromString(NSString* text) {
  double instant = 0;
  if (!text || !parsed(text->utf16(), instant)) return nil;
  return autoreleased(NSDate::make(instant));
}

DEFERRO_IMPLEMENT(NSDateFormatter, NSObject) {
  c.method<&NSDateFormatterClassSide::init>(sel::init)
      .method<&NSDateFormatter::dateFormat>(sel::dateFormat)
      .method<&NSDateFormatter::setDateFormat>(sel::setDateFormat)
      .method<&NSDateFormatter::locale>(sel::locale)
      .method<&NSDateFormatter::setLocale>(sel::setLocale)
      .method<&NSDateFormatter::timeZone>(sel::timeZone)
      .method<&NSDateFormatter::setTimeZone>(sel::setTimeZone)
      .method<&NSDateFormatter::dateStyle>(sel::dateStyle)
      .method<&NSDateFormatter::setDateStyle>(sel::setDateStyle)
      .method<&NSDateFormatter::timeStyle>(sel::timeStyle)
      .method<&NSDateFormatter::setTimeStyle>(sel::setTimeStyle)
      .method<&NSDateFormatter::stringFromDate>(sel::stringFromDate)
      .method<&NSDateFormatter::dateFromString>(sel::dateFromString);
  c.classMethod<&NSDateFormatterClassSide::formatFromTemplate>(
      "dateFormatFromTemplate:options:locale:");
}
