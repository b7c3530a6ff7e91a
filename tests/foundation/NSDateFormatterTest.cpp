// Date formatters: patterns and styles in a locale and a zone, strict reading of whole texts,
// patterns from templates, and a formatter that follows its properties after it was used.
#include <gtest/gtest.h>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/TimeTesting.h"

using time_testing::utc;

namespace {

// ZZZ writes the offset as +0100, so the text carries its own zone.
constexpr const char* mailPattern = "EEE, d MMM yyyy HH:mm:ss ZZZ";

class NSDateFormatterTest : public time_testing::SettingsTest {
 protected:
  // Locale and zone are always set, because a new formatter would otherwise take them from the
  // process settings and the results would vary by machine.
  static rt::Ref<NSDateFormatter> formatter(const char* pattern, const char* locale,
                                            const char* zone) {
    auto made = rt::make<NSDateFormatter>();
    sel::setDateFormat(made, NSString::make(pattern));
    sel::setLocale(made, NSLocale::make(locale));
    sel::setTimeZone(made, NSTimeZone::named(zone));
    return made;
  }

  static std::string format(NSDateFormatter* formatter, double instant) {
    return toUTF8(sel::stringFromDate(formatter, NSDate::make(instant)));
  }

  // Gives nil when the text does not read as a whole.
  static NSDate* parse(NSDateFormatter* formatter, const char* text) {
    return sel::dateFromString(formatter, NSString::make(text));
  }
};

}  // namespace

TEST_F(NSDateFormatterTest, MailDateFormsAndReadsBackInAnyZone) {
  const double instant = utc(2015, 3, 3, 13, 5, 9);
  auto berlin = formatter(mailPattern, "en_US_POSIX", "Europe/Berlin");
  auto newYork = formatter(mailPattern, "en_US_POSIX", "America/New_York");
  // Both texts name the same instant, 13:05:09 UTC: one hour ahead in Berlin, five hours behind in
  // New York.
  EXPECT_EQ(format(berlin, instant), "Tue, 3 Mar 2015 14:05:09 +0100");
  EXPECT_EQ(format(newYork, instant), "Tue, 3 Mar 2015 08:05:09 -0500");
  // The offset in the text decides the instant, not the formatter's zone.
  for (const char* text : {"Tue, 3 Mar 2015 14:05:09 +0100", "Tue, 3 Mar 2015 08:05:09 -0500"}) {
    SCOPED_TRACE(text);
    NSDate* read = parse(newYork, text);
    ASSERT_NE(read, nil);
    EXPECT_EQ(intervalOf(read), instant);
  }
  // A single d in the pattern also reads a day with a leading zero.
  EXPECT_EQ(intervalOf(parse(formatter("d MMM yyyy HH:mm:ss ZZZ", "en_US_POSIX", "GMT"),
                             "03 Mar 2015 14:05:09 +0100")),
            instant);
  // Fractions of a second are not written.
  EXPECT_EQ(format(berlin, instant + 0.75), "Tue, 3 Mar 2015 14:05:09 +0100");
}

TEST_F(NSDateFormatterTest, IsoTimesReadWithAnOffsetOrZ) {
  // XXX writes an offset with a colon and also reads a plain Z as UTC. The three texts mean one
  // instant: 18:35:09 less 5:30 is 13:05:09, as is 14:05:09 less one hour.
  auto iso = formatter("yyyy-MM-dd'T'HH:mm:ssXXX", "en_US_POSIX", "America/New_York");
  for (const char* text :
       {"2015-03-03T14:05:09+01:00", "2015-03-03T13:05:09Z", "2015-03-03T18:35:09+05:30"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(intervalOf(parse(iso, text)), utc(2015, 3, 3, 13, 5, 9));
  }
  EXPECT_EQ(format(iso, utc(2015, 3, 3, 13, 5, 9)), "2015-03-03T08:05:09-05:00");
  // The pattern demands an offset, so a text without one is refused; the formatter's own zone does
  // not step in.
  EXPECT_EQ(parse(iso, "2015-03-03T13:05:09"), nil);
}

TEST_F(NSDateFormatterTest, FieldsMissingFromThePatternReadAsTheFirstOf2000) {
  auto timeOnly = formatter("HH:mm", "en_US_POSIX", "Europe/Berlin");
  // The absent date becomes 1 January 2000, and the time is still read in the formatter's zone:
  // 12:30 in Berlin in winter is 11:30 UTC.
  EXPECT_EQ(intervalOf(parse(timeOnly, "12:30")), utc(2000, 1, 1, 11, 30));
  auto monthOnly = formatter("MMMM", "en_US_POSIX", "GMT");
  EXPECT_EQ(intervalOf(parse(monthOnly, "July")), utc(2000, 7, 1));
}

TEST_F(NSDateFormatterTest, OnlyATextReadWholeIsADate) {
  auto mail = formatter(mailPattern, "en_US_POSIX", "GMT");
  auto bare = formatter("d MMM yyyy HH:mm:ss ZZZ", "en_US_POSIX", "GMT");
  struct Case {
    NSDateFormatter* formatter;
    const char* text;
  };
  // Refused are an empty text, anything left over behind the date with or without a space, a text
  // that ends early, a weekday the pattern does not expect, and hour 25. Unlike the calendar,
  // which carries hour 25 into the next day, the formatter reads strictly.
  const Case refused[] = {
      {mail, ""},
      {mail, "Tue, 3 Mar 2015 14:05:09 +0100 (CET)"},
      {mail, "Tue, 3 Mar 2015 14:05:09 +0100(CET)"},
      {mail, "Tue, 3 Mar 2015 14:05"},
      {mail, "not a date"},
      {bare, "Tue 3 Mar 2015 14:05:09 +0100"},
      {bare, "3 Mar 2015 25:05:09 +0100"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.formatter, c.text), nil);
  }
  EXPECT_EQ(sel::dateFromString(mail.get(), nil), nil);
}

TEST_F(NSDateFormatterTest, ChangedPropertiesTakeEffectAfterTheFormatterWasUsed) {
  const double instant = utc(2015, 7, 1, 12);
  // zzzz spells out the zone's name in the formatter's language, so a change of zone or of locale
  // each shows in the text.
  auto changing = formatter("HH:mm zzzz", "en_US", "GMT");
  EXPECT_EQ(format(changing, instant), "12:00 Greenwich Mean Time");
  // Every setter must drop whatever was prepared for the format before it; otherwise the lines
  // below would repeat the old zone, language or pattern.
  changing->setTimeZone(NSTimeZone::named("Asia/Tokyo").get());
  EXPECT_EQ(format(changing, instant), "21:00 Japan Standard Time");
  changing->setLocale(NSLocale::make("de_DE").get());
  EXPECT_EQ(format(changing, instant), "21:00 Japanische Normalzeit");
  changing->setDateFormat(NSString::make("yyyy-MM-dd"));
  EXPECT_EQ(format(changing, instant), "2015-07-01");
}

// A formatter remembers the last date it formatted and the last text it read; reading the same
// text again after a change must give what the changed formatter reads, and a text that did not
// read still does not.
TEST_F(NSDateFormatterTest, ATextReadAgainAfterAChangeReadsWithTheChange) {
  auto reading = formatter("yyyy-MM-dd HH:mm", "en_US", "GMT");
  NSDate* first = parse(reading, "2015-07-01 12:00");
  ASSERT_NE(first, nil);
  // The second reading of the same text must give the same instant as the first.
  EXPECT_EQ(sel::timeIntervalSinceReferenceDate(parse(reading, "2015-07-01 12:00")),
            utc(2015, 7, 1, 12));
  // Asked twice because the pattern also wants a time: the remembered failure must stay a failure
  // and not give back the last date that did read.
  EXPECT_EQ(parse(reading, "2015-07-01"), nil);
  EXPECT_EQ(parse(reading, "2015-07-01"), nil);
  sel::setTimeZone(reading, NSTimeZone::named("Asia/Tokyo"));
  // Now 12:00 is Tokyo time, nine hours ahead, so the same text means 03:00 UTC.
  EXPECT_EQ(sel::timeIntervalSinceReferenceDate(parse(reading, "2015-07-01 12:00")),
            utc(2015, 7, 1, 3));
  sel::setDateFormat(reading, "yyyy-MM-dd"_ns);
  // Under the shorter pattern the two texts trade places: the time is now left over, while the
  // bare date, refused before, reads as midnight in Tokyo, 15:00 UTC the day before.
  EXPECT_EQ(parse(reading, "2015-07-01 12:00"), nil);
  EXPECT_EQ(sel::timeIntervalSinceReferenceDate(parse(reading, "2015-07-01")),
            utc(2015, 6, 30, 15));
  // A style takes the place of the pattern, and the short American form does not read a date
  // written year first.
  sel::setDateStyle(reading, NSDateFormatterShortStyle);
  EXPECT_EQ(parse(reading, "2015-07-01"), nil);
}

TEST_F(NSDateFormatterTest, NewFormattersTakeTheCurrentLocaleAndDefaultZone) {
  // Both settings come before the formatter is made, since it takes them at that moment. 13:05 UTC
  // on that Tuesday is 08:05 in New York.
  ProcessSettings::setCurrentLocaleIdentifier("fr_FR");
  ProcessSettings::setDefaultTimeZoneName("America/New_York");
  auto made = NSDateFormatter::make();
  made->setDateFormat(NSString::make("EEEE HH:mm"));
  EXPECT_EQ(format(made, utc(2015, 3, 3, 13, 5)), "mardi 08:05");
}

TEST_F(NSDateFormatterTest, StylesGiveTheLocalePattern) {
  auto styled = formatter("", "de_DE", "Europe/Berlin");
  sel::setDateStyle(styled, NSDateFormatterShortStyle);
  sel::setTimeStyle(styled, NSDateFormatterShortStyle);
  // The styles are turned into a pattern that can be read back, here the German day, month and
  // year, then a comma and the time.
  EXPECT_EQ(toUTF8(sel::dateFormat(styled)), "dd.MM.yy, HH:mm");
  EXPECT_EQ(format(styled, utc(2015, 3, 3, 13, 5)), "03.03.15, 14:05");
  // Without a time style the comma goes as well, not just the hours.
  sel::setTimeStyle(styled, NSDateFormatterNoStyle);
  EXPECT_EQ(format(styled, utc(2015, 3, 3, 13, 5)), "03.03.15");
  // A pattern set afterwards takes the place of the styles.
  styled->setDateFormat(NSString::make("HH"));
  // The date style has to read as none afterwards, or it would claim a form the formatter no
  // longer uses.
  EXPECT_EQ(styled->dateStyle(), NSDateFormatterNoStyle);
  EXPECT_EQ(format(styled, utc(2015, 3, 3, 13, 5)), "14");
}

TEST_F(NSDateFormatterTest, TemplatesGiveEachLocaleItsOwnOrder) {
  struct Case {
    const char* locale;
    const char* pattern;
  };
  // The template names only the fields wanted; order, punctuation and the quoted joining word come
  // from the locale. HH asks for the 24-hour clock, which holds even for American English.
  const Case cases[] = {
      {"en_US", "MMMM d, yyyy 'at' HH:mm"},
      {"de_DE", "d. MMMM yyyy 'um' HH:mm"},
      {"fr_FR", "d MMMM yyyy 'à' HH:mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    id pattern = sel::dateFormatFromTemplate_options_locale(NSDateFormatter::classObject(),
                                                            NSString::make("dMMMMyyyyHHmm"), 0,
                                                            NSLocale::make(c.locale));
    EXPECT_EQ(toUTF8(pattern), c.pattern);
  }
  // The pattern reads what it writes.
  auto german = formatter("d. MMMM yyyy 'um' HH:mm", "de_DE", "Europe/Berlin");
  // The quoted "um" is written as it stands and must be met again when reading; 14:05 in Berlin
  // leads back to 13:05 UTC.
  EXPECT_EQ(format(german, utc(2015, 3, 3, 13, 5)), "3. März 2015 um 14:05");
  EXPECT_EQ(intervalOf(parse(german, "3. März 2015 um 14:05")), utc(2015, 3, 3, 13, 5));
}
