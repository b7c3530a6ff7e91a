// The quick reader of plain date patterns against ICU's own strict parse, as the date formatter
// does it: over every locale ICU has, several zones with their changes of offset, many dates,
// and texts changed from what ICU writes (other digits, other cases, names of the wrong width,
// missing or extra characters, wall times that a change of offset skips or repeats). Whatever
// the reader takes must be what ICU reads, to the millisecond; whatever ICU refuses the reader
// must leave alone.
#include <gtest/gtest.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/PlainDateReader.h"

namespace {

constexpr double hour = 3600e3;
constexpr double day = 24 * hour;

struct Reading {
  std::unique_ptr<icu::SimpleDateFormat> formatter;
  std::unique_ptr<icu::Calendar> calendar;
  std::unique_ptr<PlainDateReader> reader;
};

// The formatter as NSDateFormatter builds it: strict, in the zone, with a calendar of its own
// to read into.
std::optional<Reading> readingFor(const icu::UnicodeString& pattern, const icu::Locale& locale,
                                  const char* zone) {
  UErrorCode status = U_ZERO_ERROR;
  Reading made;
  made.formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
  if (U_FAILURE(status)) return std::nullopt;
  made.formatter->adoptTimeZone(icu::TimeZone::createTimeZone(zone));
  made.formatter->setLenient(false);
  made.calendar.reset(made.formatter->getCalendar()->clone());
  made.reader = PlainDateReader::forFormatter(*made.formatter);
  return made;
}

void prepare(icu::Calendar& calendar) {
  calendar.clear();
  calendar.set(2000, UCAL_JANUARY, 1, 0, 0, 0);
}

std::optional<UDate> icuRead(Reading& reading, const std::u16string& text) {
  prepare(*reading.calendar);
  icu::UnicodeString input(text.data(), static_cast<int32_t>(text.size()));
  icu::ParsePosition position(0);
  reading.formatter->parse(input, *reading.calendar, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  UDate millis = reading.calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return millis;
}

// What the reader gives: nothing when it declines the text or the calendar refuses its fields
// (the formatter then asks ICU).
std::optional<UDate> quickRead(Reading& reading, const std::u16string& text) {
  prepare(*reading.calendar);
  if (!reading.reader->read(text, *reading.calendar)) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  UDate millis = reading.calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return millis;
}

std::u16string written(Reading& reading, UDate millis) {
  icu::UnicodeString text;
  reading.formatter->format(millis, text);
  return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

// Texts near the one ICU writes: each digit run given other values, each character dropped or
// doubled, a space inserted, the whole in other cases, and the month names of other widths and
// months put in place of the one written.
std::vector<std::u16string> variants(const std::u16string& text, const icu::Locale& locale) {
  std::vector<std::u16string> out{text};
  static const std::u16string values[] = {u"0",  u"00", u"01", u"02",   u"03",   u"1",    u"12",
                                          u"13", u"23", u"24", u"29",   u"30",   u"31",   u"59",
                                          u"60", u"99", u"7",  u"2015", u"0999", u"10000"};
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < u'0' || text[i] > u'9') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    for (const std::u16string& v : values) out.push_back(text.substr(0, i) + v + text.substr(end));
    out.push_back(text.substr(0, i) + u"0" + text.substr(i));
    out.push_back(text.substr(0, i) + u"\uFF11" + text.substr(end));  // a full-width one
    i = end;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text.substr(0, i) + text.substr(i + 1));
    out.push_back(text.substr(0, i) + text[i] + text.substr(i));
  }
  out.push_back(u" " + text);
  out.push_back(text + u" ");
  out.push_back(text + u".");
  icu::UnicodeString upper(text.data(), static_cast<int32_t>(text.size()));
  icu::UnicodeString lower(upper);
  upper.toUpper(locale);
  lower.toLower(locale);
  out.emplace_back(upper.getBuffer(), static_cast<std::size_t>(upper.length()));
  out.emplace_back(lower.getBuffer(), static_cast<std::size_t>(lower.length()));
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(locale, status);
  if (U_SUCCESS(status)) {
    for (auto width : {icu::DateFormatSymbols::WIDE, icu::DateFormatSymbols::ABBREVIATED}) {
      for (auto context : {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE}) {
        int32_t count = 0;
        const icu::UnicodeString* names = symbols.getMonths(count, context, width);
        for (int32_t m = 0; m < count; ++m) {
          std::u16string name(names[m].getBuffer(), static_cast<std::size_t>(names[m].length()));
          for (int32_t other = 0; other < count; ++other) {
            std::u16string written(names[other].getBuffer(),
                                   static_cast<std::size_t>(names[other].length()));
            if (written.empty()) continue;
            const std::size_t at = text.find(written);
            if (at == std::u16string::npos || written == name) continue;
            out.push_back(text.substr(0, at) + name + text.substr(at + written.size()));
          }
        }
      }
    }
  }
  return out;
}

struct Tally {
  int texts = 0;
  int quick = 0;  // read by the reader
};

// Every variant of the texts written for `dates`: the reader agrees with ICU wherever it reads.
void compare(const icu::UnicodeString& pattern, const icu::Locale& locale, const char* zone,
             const std::vector<UDate>& dates, bool withVariants, Tally& tally) {
  std::optional<Reading> reading = readingFor(pattern, locale, zone);
  if (!reading || !reading->reader) return;
  std::string patternText;
  pattern.toUTF8String(patternText);
  for (UDate date : dates) {
    const std::u16string text = written(*reading, date);
    std::vector<std::u16string> texts =
        withVariants ? variants(text, locale) : std::vector<std::u16string>{text};
    for (const std::u16string& t : texts) {
      ++tally.texts;
      std::optional<UDate> quick = quickRead(*reading, t);
      if (!quick) continue;
      ++tally.quick;
      std::optional<UDate> icu = icuRead(*reading, t);
      std::string shown;
      icu::UnicodeString(t.data(), static_cast<int32_t>(t.size())).toUTF8String(shown);
      ASSERT_TRUE(icu) << locale.getName() << " " << zone << " \"" << patternText << "\": \""
                       << shown << "\" read by the reader, refused by ICU";
      ASSERT_EQ(*quick, *icu) << locale.getName() << " " << zone << " \"" << patternText << "\": \""
                              << shown << "\"";
    }
  }
}

icu::UnicodeString templatePattern(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status)) return {};
  return generator->getBestPattern("dMMMMyyyyHHmm", status);
}

// Noon on the first of each month of 2015, and times on either side of changes of offset.
std::vector<UDate> someDates() {
  std::vector<UDate> dates;
  const UDate start2015 = 1420070400e3;
  for (int m = 0; m < 12; ++m) dates.push_back(start2015 + (m * 30.5 + 0.5) * day);
  // 29 March and 25 October 2015 around 01:00 UTC (Europe), 8 March and 1 November 2015 around
  // 07:00 UTC (America), 18 October 2015 around 03:00 UTC (Sao Paulo's change at midnight).
  for (UDate around : {1427590800e3, 1445734800e3, 1425798000e3, 1446361200e3, 1445137200e3})
    for (double offset : {-2.0, -1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5, 2.0})
      dates.push_back(around + offset * hour);
  dates.push_back(-30610224000e3);  // 1 January 1000
  dates.push_back(253402300799e3);  // 31 December 9999, 23:59:59
  dates.push_back(951782400e3);     // 29 February 2000
  return dates;
}

}  // namespace

// The pattern for the viewer's header in every locale ICU has, in UTC, with every variant of the
// texts of a few dates, and then the canonical texts over more dates in zones that change.
TEST(PlainDateReader, ReadsWhatIcuReadsInEveryLocaleAndRefusesWhatItRefuses) {
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  const std::vector<UDate> dates = someDates();
  const std::vector<UDate> few = {dates[0], dates[5], dates[11], dates[13]};
  Tally tally;
  std::set<std::string> readable;
  for (int32_t i = 0; i < count; ++i) {
    const icu::UnicodeString pattern = templatePattern(locales[i]);
    Tally mine;
    compare(pattern, locales[i], "UTC", few, true, mine);
    if (HasFatalFailure()) return;
    compare(pattern, locales[i], "Europe/Berlin", dates, false, mine);
    if (HasFatalFailure()) return;
    if (mine.quick > 0) readable.insert(locales[i].getName());
    tally.texts += mine.texts;
    tally.quick += mine.quick;
  }
  // The reader must be worth having: it reads the header pattern of the common locales.
  for (const char* common :
       {"en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "it_IT", "nl_NL", "sv_SE", "ja_JP", "zh"})
    EXPECT_TRUE(readable.count(common)) << common;
  EXPECT_GT(tally.quick, tally.texts / 20);
}

// Other plain patterns, in zones whose offsets change (at midnight in Sao Paulo), over the
// variants of dates around the changes.
TEST(PlainDateReader, ReadsOtherPlainPatternsAsIcuDoesAroundChangesOfOffset) {
  const std::vector<UDate> dates = someDates();
  Tally tally;
  for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "d.M.yyyy H:mm", "dd/MM/y HH:mm", "d MMMM y",
                              "MMMM d, yyyy 'at' H:mm", "HH:mm d MMMM yyyy", "y'-'M'-'d"}) {
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "pt_BR", "ru_RU", "tr_TR"}) {
      for (const char* zone :
           {"Europe/Berlin", "America/New_York", "America/Sao_Paulo", "Australia/Lord_Howe"}) {
        compare(icu::UnicodeString(pattern), icu::Locale(locale), zone, dates, true, tally);
        if (HasFatalFailure()) return;
      }
    }
  }
  EXPECT_GT(tally.quick, tally.texts / 20);
}

// Patterns with anything besides plain fields, or in a calendar other than the Gregorian, or
// with digits other than ASCII ones, get no reader: ICU reads them.
TEST(PlainDateReader, LeavesOtherPatternsLocalesAndCalendarsToIcu) {
  struct {
    const char* pattern;
    const char* locale;
  } cases[] = {
      {"EEE, d MMM yyyy HH:mm:ss ZZZ", "en_US"},
      {"h:mm a", "en_US"},
      {"dd/MM/yy", "en_GB"},
      {"HHmm", "en_US"},
      {"MMM d", "en_US"},
      {"d MMMM y", "ar_EG"},
      {"d MMMM y", "th_TH@calendar=buddhist"},
      {"d MMMM y", "en_US@numbers=arab"},
      {"d MMMM y G", "en_US"},
      {"yyyy'5'MM", "en_US"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    SCOPED_TRACE(c.locale);
    std::optional<Reading> reading =
        readingFor(icu::UnicodeString(c.pattern), icu::Locale(c.locale), "UTC");
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reading->reader);
  }
}
