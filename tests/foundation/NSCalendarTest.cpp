// The Gregorian calendar: splitting instants in different zones, building them back, and adding
// amounts without wrapping, across midnight and across a clock change.
#include <gtest/gtest.h>
#include <unicode/gregocal.h>

#include <cmath>
#include <random>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateComponents.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/TimeZoneRules.h"
#include "tests/support/TimeTesting.h"

using time_testing::utc;
using Fields = NSDateComponents::Fields;

namespace {

class NSCalendarTest : public time_testing::SettingsTest {
 protected:
  // A current calendar starts in the default zone; replacing the zone at once makes each test
  // independent of the machine it runs on.
  static rt::Ref<NSCalendar> calendarIn(const char* zone) {
    auto calendar = NSCalendar::makeCurrent();
    calendar->setTimeZone(NSTimeZone::named(zone).get());
    return calendar;
  }
};

// These are the seven parts in the order Fields lists them, so an expected row can be written as
// one brace list. Weekdays count from Sunday as 1, which makes Tuesday 3.
constexpr NSCalendarUnit allUnits = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay |
                                    NSCalendarUnitHour | NSCalendarUnitMinute |
                                    NSCalendarUnitSecond | NSCalendarUnitWeekday;

}  // namespace

TEST_F(NSCalendarTest, OneInstantSplitsIntoLocalFieldsOfEachZone) {
  struct Case {
    const char* zone;
    Fields expected;
  };
  // Tuesday 3 March 2015, 13:05:09 UTC.
  const double instant = utc(2015, 3, 3, 13, 5, 9);
  // New York is still on winter time, five hours behind. Kolkata adds five and a half hours, so
  // 13:05 becomes 18:35 and the minutes change as well. Kiritimati, 14 hours ahead, is already at
  // 03:05 on Wednesday, so day and weekday move together.
  const Case cases[] = {
      {"Europe/Berlin", {2015, 3, 3, 14, 5, 9, 3}},
      {"America/New_York", {2015, 3, 3, 8, 5, 9, 3}},
      {"Asia/Kolkata", {2015, 3, 3, 18, 35, 9, 3}},
      {"Pacific/Kiritimati", {2015, 3, 4, 3, 5, 9, 4}},
      {"Pacific/Pago_Pago", {2015, 3, 3, 2, 5, 9, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    auto calendar = calendarIn(c.zone);
    NSDateComponents* parts = sel::components_fromDate(calendar, allUnits, NSDate::make(instant));
    ASSERT_NE(parts, nil);
    EXPECT_EQ(sel::year(parts), c.expected.year);
    EXPECT_EQ(sel::month(parts), c.expected.month);
    EXPECT_EQ(sel::day(parts), c.expected.day);
    EXPECT_EQ(sel::hour(parts), c.expected.hour);
    EXPECT_EQ(sel::minute(parts), c.expected.minute);
    EXPECT_EQ(sel::second(parts), c.expected.second);
    EXPECT_EQ(sel::weekday(parts), c.expected.weekday);
  }
}

// The instant lies a millisecond before midnight: rounding it would give hour 0 and minute 0, so
// the parts must be cut off. Parts not asked for hold the undefined mark and not 0, which is a
// real hour or minute.
TEST_F(NSCalendarTest, OnlyTheAskedUnitsAreFilled) {
  Fields fields = calendarIn("GMT")->fields(NSCalendarUnitHour | NSCalendarUnitMinute,
                                            utc(2015, 3, 3, 23, 59, 59.999));
  EXPECT_EQ(fields.hour, 23);
  EXPECT_EQ(fields.minute, 59);
  EXPECT_EQ(fields.year, NSDateComponentUndefined);
  EXPECT_EQ(fields.second, NSDateComponentUndefined);
  EXPECT_EQ(fields.weekday, NSDateComponentUndefined);
}

// The zone is taken once, when the calendar is made. The later change to London must not reach the
// Tokyo calendar, which shows 12:00 UTC as 21:00; London in January shows 12.
TEST_F(NSCalendarTest, CurrentCalendarTakesTheDefaultZoneOfTheMomentItIsMade) {
  ProcessSettings::setDefaultTimeZoneName("Asia/Tokyo");
  rt::Ref<NSCalendar> tokyo = rt::cast<NSCalendar>(sel::currentCalendar(NSCalendar::classObject()));
  ProcessSettings::setDefaultTimeZoneName("Europe/London");
  auto london = NSCalendar::makeCurrent();
  double instant = utc(2015, 1, 1, 12);
  EXPECT_EQ(tokyo->fields(NSCalendarUnitHour, instant).hour, 21);
  EXPECT_EQ(london->fields(NSCalendarUnitHour, instant).hour, 12);
  EXPECT_EQ(toUTF8(tokyo->timeZone()->name()), "Asia/Tokyo");
}

TEST_F(NSCalendarTest, AddingCarriesIntoLargerUnitsInsteadOfWrapping) {
  struct Case {
    const char* what;
    double from;
    Fields amounts;
    double expected;
  };
  // Each set of amounts fills only the parts it needs; a part left unset adds nothing.
  Fields thirtyMinutes, lessTime, oneDay, oneMonth, twentyFourHours;
  thirtyMinutes.minute = 30;
  // The dialog's "same time tomorrow" amounts: differences that may be negative.
  lessTime.day = 1;
  // From 3 March 10:15:20, one day gives 4 March 10:15:20, and taking off 2 hours, 15 minutes and
  // 20 seconds leaves 08:00:00. Negative parts have to borrow from larger ones and not be refused.
  lessTime.hour = 8 - 10;
  lessTime.minute = 0 - 15;
  lessTime.second = 0 - 20;
  oneDay.day = 1;
  oneMonth.month = 1;
  twentyFourHours.hour = 24;
  // 23:50 plus 30 minutes has to give 00:20 of the next day, not 00:20 of the same one. 31 January
  // plus a month would be 31 February, so the day is held to the 28th.
  const Case cases[] = {
      {"across midnight", utc(2015, 3, 3, 23, 50), thirtyMinutes, utc(2015, 3, 4, 0, 20)},
      {"across the year", utc(2015, 12, 31, 23, 50), thirtyMinutes, utc(2016, 1, 1, 0, 20)},
      {"negative parts", utc(2015, 3, 3, 10, 15, 20), lessTime, utc(2015, 3, 4, 8)},
      {"month end pins the day", utc(2015, 1, 31, 12), oneMonth, utc(2015, 2, 28, 12)},
      {"fraction of a second stays", utc(2015, 3, 3, 23, 50, 0.123456), thirtyMinutes,
       utc(2015, 3, 4, 0, 20, 0.123456)},
  };
  auto calendar = calendarIn("GMT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One case carries a fraction that binary numbers cannot hold exactly, so the comparison
    // allows for rounding in the last places.
    EXPECT_DOUBLE_EQ(calendar->instantByAdding(c.amounts, c.from), c.expected);
  }

  // Berlin moves its clocks from 02:00 to 03:00 on 29 March 2015: a day keeps the wall-clock
  // time and lasts 23 hours, while 24 hours land an hour later on the clock.
  auto berlin = calendarIn("Europe/Berlin");
  // 11:00 UTC is noon in Berlin on the Saturday. Noon on Sunday, two hours ahead of UTC by then,
  // is 10:00 UTC, 23 hours later; a full 24 hours reach 11:00 UTC, which the clock shows as 13:00.
  double saturdayNoon = utc(2015, 3, 28, 11);
  EXPECT_EQ(berlin->instantByAdding(oneDay, saturdayNoon), utc(2015, 3, 29, 10));
  double dayLater = berlin->instantByAdding(twentyFourHours, saturdayNoon);
  EXPECT_EQ(dayLater, utc(2015, 3, 29, 11));
  EXPECT_EQ(berlin->fields(NSCalendarUnitHour, dayLater).hour, 13);
}

TEST_F(NSCalendarTest, AddingThroughMessagesNeedsBothArguments) {
  auto calendar = calendarIn("GMT");
  auto amounts = NSDateComponents::make();
  sel::setDay(amounts, 2);
  NSDate* later = sel::dateByAddingComponents_toDate_options(calendar, amounts,
                                                             NSDate::make(utc(2015, 3, 3)), 0);
  ASSERT_NE(later, nil);
  EXPECT_EQ(intervalOf(later), utc(2015, 3, 5));
  // With no date to start from, the answer is nil and not a date counted from some default.
  EXPECT_EQ(sel::dateByAddingComponents_toDate_options(calendar, amounts, nil, 0), nil);
}

TEST_F(NSCalendarTest, DatesFromComponentsRoundTripAndOverflowCarries) {
  auto calendar = calendarIn("America/New_York");
  // The weekday stays undefined because year, month and day already settle the date. 08:05:09 in
  // New York is 13:05:09 UTC.
  Fields fields{2015, 3, 3, 8, 5, 9, NSDateComponentUndefined};
  EXPECT_EQ(calendar->instantFrom(fields), utc(2015, 3, 3, 13, 5, 9));
  // Each excess carries upwards: month 13 of 2015 is January 2016, its day 32 is 1 February, and
  // hour 25 is 01:00 on 2 February. New York is five hours behind, so that is 06:00 UTC.
  Fields overflowing{2015, 13, 32, 25, 0, 0, NSDateComponentUndefined};
  EXPECT_EQ(calendar->instantFrom(overflowing), utc(2016, 2, 2, 6));
}

TEST_F(NSCalendarTest, StartOfDayIsTheFirstInstantThatExistsOnThatDay) {
  // 22:30 UTC is 23:30 on 3 March in Berlin, and that local day began at 23:00 UTC on 2 March.
  EXPECT_EQ(calendarIn("Europe/Berlin")->startOfDay(utc(2015, 3, 3, 22, 30)), utc(2015, 3, 2, 23));
  // São Paulo skipped from 00:00 to 01:00 on 4 November 2018: that day began at 01:00 local.
  EXPECT_EQ(calendarIn("America/Sao_Paulo")->startOfDay(utc(2018, 11, 4, 15)), utc(2018, 11, 4, 3));
}

// Instants of the tabulated years are split by arithmetic on the zone's offsets; ICU's own
// calendar must agree on every field, through offset changes of every kind and fractions of a
// second before 1970, and outside those years the split is ICU's.
TEST_F(NSCalendarTest, SplittingAgreesWithICUsCalendarAcrossZonesAndCenturies) {
  // The seed is fixed, so a failure comes back with the same instants on every run.
  std::mt19937_64 random(1900);
  std::uniform_real_distribution<double> anyInstant(utc(1899, 6, 1), utc(2200, 6, 1));
  // The zones differ in kind: Lord Howe shifts by half an hour, Kathmandu stands at a quarter
  // hour, Apia skipped a whole day at the end of 2011, and UTC has no changes.
  for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kathmandu", "Pacific/Apia", "UTC"}) {
    SCOPED_TRACE(zone);
    auto calendar = calendarIn(zone);
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar icu(NSTimeZone::named(zone)->rules()->icuZone(), status);
    for (int i = 0; i < 3000; ++i) {
      double instant = anyInstant(random);
      Fields split = calendar->fields(allUnits, instant);
      // Floor goes towards the past also for negative numbers. Half a millisecond before 1970 must
      // fall in the last second of 1969; cutting the fraction off would move it into 1970.
      icu.setTime(std::floor(icuMillis(instant)), status);
      // ICU counts months from 0, so March is 2 there and needs the added one; its weekdays
      // already start with Sunday as 1.
      Fields expected{icu.get(UCAL_YEAR, status),       icu.get(UCAL_MONTH, status) + 1,
                      icu.get(UCAL_DATE, status),       icu.get(UCAL_HOUR_OF_DAY, status),
                      icu.get(UCAL_MINUTE, status),     icu.get(UCAL_SECOND, status),
                      icu.get(UCAL_DAY_OF_WEEK, status)};
      // The first mismatch ends the test and prints its instant, so that one wrong rule does not
      // report thousands of failures.
      ASSERT_EQ(split.year, expected.year) << instant;
      ASSERT_EQ(split.month, expected.month) << instant;
      ASSERT_EQ(split.day, expected.day) << instant;
      ASSERT_EQ(split.hour, expected.hour) << instant;
      ASSERT_EQ(split.minute, expected.minute) << instant;
      ASSERT_EQ(split.second, expected.second) << instant;
      ASSERT_EQ(split.weekday, expected.weekday) << instant;
    }
  }
}

// A list splits the dates of its rows one after another, each beside now, and a calendar may
// change its zone between two splits: walking minute by minute over changes of offset (and over
// Lord Howe's half hour) with a date far off in between, and changing the zone halfway, gives
// what ICU gives for every one.
TEST_F(NSCalendarTest, SplittingInTurnAgreesWithICUAcrossChangesOfOffsetAndZone) {
  // One calendar serves all the walks on purpose: whatever it keeps from the zone or date before
  // must not leak into the next split.
  auto calendar = calendarIn("Europe/Berlin");
  struct Walk {
    const char* zone;
    // Each walk starts a few hours before its zone changes offset. Berlin's spring change comes at
    // 01:00 UTC on 29 March, three hours after the start.
    double from;
  } walks[] = {{"Europe/Berlin", utc(2015, 3, 28, 22, 0)},
               {"Europe/Berlin", utc(2015, 10, 24, 22, 0)},
               {"Australia/Lord_Howe", utc(2015, 10, 3, 13, 0)},
               {"America/Sao_Paulo", utc(2015, 10, 17, 23, 0)}};
  const double farOff = utc(2044, 2, 29, 23, 59);
  // The first round asks only for neighbouring instants, the second puts the distant date between
  // them, so both staying near a date and jumping away and back are covered.
  for (bool withFarOff : {false, true})
    for (const Walk& walk : walks) {
      SCOPED_TRACE(walk.zone);
      calendar->setTimeZone(NSTimeZone::named(walk.zone).get());
      UErrorCode status = U_ZERO_ERROR;
      icu::GregorianCalendar icu(NSTimeZone::named(walk.zone)->rules()->icuZone(), status);
      // The walk lasts two days, in steps of 420.5 seconds. The odd half second makes instants
      // fall between whole seconds as well as on them.
      for (double instant = walk.from; instant < walk.from + 2 * 86400; instant += 7 * 60 + 0.5) {
        for (double asked : {instant, withFarOff ? farOff : instant}) {
          Fields split = calendar->fields(allUnits, asked);
          icu.setTime(std::floor(icuMillis(asked)), status);
          ASSERT_EQ(split.year, icu.get(UCAL_YEAR, status)) << asked;
          ASSERT_EQ(split.month, icu.get(UCAL_MONTH, status) + 1) << asked;
          ASSERT_EQ(split.day, icu.get(UCAL_DATE, status)) << asked;
          ASSERT_EQ(split.hour, icu.get(UCAL_HOUR_OF_DAY, status)) << asked;
          ASSERT_EQ(split.minute, icu.get(UCAL_MINUTE, status)) << asked;
          ASSERT_EQ(split.weekday, icu.get(UCAL_DAY_OF_WEEK, status)) << asked;
        }
        const Fields now = calendar->fields(allUnits, instant);
        const Fields later = calendar->fields(allUnits, instant + 3600);
        // An hour apart, two instants can share a day number only if they share the day, so
        // comparing the numbers is enough here. It would not be for the distant date.
        EXPECT_EQ(calendar->onSameDay(instant, instant + 3600), now.day == later.day);
        if (withFarOff) {
          EXPECT_FALSE(calendar->onSameDay(instant, farOff));
        }
      }
    }
}
