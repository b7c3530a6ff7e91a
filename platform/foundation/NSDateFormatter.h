// Formats dates as text and reads text back as dates, with a pattern (UTS #35) or with the
// locale's styles, in a locale and a time zone, on ICU. The ICU formatter is built when first
// needed and again only after a property changed. Reading is strict: the whole text must fit.
// The last date formatted and the last text read are remembered with what they gave, and
// forgotten with the ICU formatter at any change of a property.
#pragma once

#include <unicode/smpdtfmt.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSObjCRuntime.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/PlainDateReader.h"
#include "platform/runtime/Objc.h"

struct NSDate;
struct NSString;

enum NSDateFormatterStyle : NSUInteger {
  NSDateFormatterNoStyle = 0,
  NSDateFormatterShortStyle = 1,
  NSDateFormatterMediumStyle = 2,
  NSDateFormatterLongStyle = 3,
  NSDateFormatterFullStyle = 4,
};

struct NSDateFormatter : NSObject {
  DEFERRO_OBJECT(NSDateFormatter, NSObject);

  // In the current locale and the default time zone of this moment, with no pattern.
  static rt::Ref<NSDateFormatter> make();
  // The locale's best pattern for the fields that `skeleton` names ("dMMMMyyyyHHmm").
  static std::u16string patternFromTemplate(std::u16string_view skeleton, NSLocale* locale);

  std::u16string formatted(double instant);
  // False when the text does not read as a date, whole.
  bool parsed(std::u16string_view text, double& instant);

  NSString* dateFormat();
  void setDateFormat(NSString* format);
  NSLocale* locale();
  void setLocale(NSLocale* locale);
  NSTimeZone* timeZone();
  void setTimeZone(NSTimeZone* zone);
  NSDateFormatterStyle dateStyle();
  void setDateStyle(NSDateFormatterStyle style);
  NSDateFormatterStyle timeStyle();
  void setTimeStyle(NSDateFormatterStyle style);
  NSString* stringFromDate(NSDate* date);
  NSDate* dateFromString(NSString* text);

  void prepare();
  // The formatter to use, built if a property changed since; call with mutex_ held.
  icu::SimpleDateFormat* icuFormatter();
  // After a property changed, with mutex_ held: the formatter and what it remembers go.
  void forgetFormatter();
  NSString* formattedText(double instant);

  std::mutex mutex_;
  std::unique_ptr<icu::SimpleDateFormat> formatter_;
  std::unique_ptr<icu::Calendar> parseCalendar_;  // made with formatter_, in its zone
  std::unique_ptr<PlainDateReader> plainReader_;  // where formatter_'s pattern allows
  bool plainReaderMade_ = false;                  // whether plainReader_ was asked for yet
  std::u16string pattern_;
  // A style other than none makes the locale's pattern for the styles take the place of pattern_.
  NSDateFormatterStyle dateStyle_ = NSDateFormatterNoStyle;
  NSDateFormatterStyle timeStyle_ = NSDateFormatterNoStyle;
  rt::Ref<NSLocale> locale_;
  rt::Ref<NSTimeZone> timeZone_;

  // A list row formats its date twice (the host's text, then the label's) and a header that is
  // shown again reads the same text again; ICU's format and parse cost microseconds each.
  struct LastFormatted {
    double instant = 0;
    rt::Ref<NSString> text;  // null: nothing remembered
  } lastFormatted_;
  struct LastParsed {
    std::u16string text;
    bool remembered = false;
    bool read = false;
    double instant = 0;
  } lastParsed_;
};

struct NSDate;
struct NSLocale;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"dateFormat", NSString*()> dateFormat;
inline constexpr rt::Selector<"dateFormatFromTemplate:options:locale:",
                              id(NSString*, NSUInteger, NSLocale*)>
    dateFormatFromTemplate_options_locale;
inline constexpr rt::Selector<"dateFromString:", NSDate*(NSString*)> dateFromString;
inline constexpr rt::Selector<"dateStyle", NSDateFormatterStyle()> dateStyle;
inline constexpr rt::Selector<"setDateFormat:", void(NSString*)> setDateFormat;
inline constexpr rt::Selector<"setDateStyle:", void(NSDateFormatterStyle)> setDateStyle;
inline constexpr rt::Selector<"setTimeStyle:", void(NSDateFormatterStyle)> setTimeStyle;
inline constexpr rt::Selector<"stringFromDate:", NSString*(NSDate*)> stringFromDate;
inline constexpr rt::Selector<"timeStyle", NSDateFormatterStyle()> timeStyle;
}  // namespace sel
