// Time zones: offsets east and west of GMT, half hours, daylight saving and its switch, the
// default zone as a process setting.
#include <gtest/gtest.h>
#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "tests/support/TimeTesting.h"

using time_testing::utc;

namespace {

// Checks time zone objects and the rules beneath them, from single known offsets up to a sweep
// against ICU. Instants are made with utc and wrapped in dates where a selector needs one; the
// rules take the bare number. The default zone is shared by the whole process, so the tests that
// change it look at what other threads and zones obtained earlier then see. One test switches the
// default while several threads read it.
class NSTimeZoneTest : public time_testing::SettingsTest {};

// An unknown name comes through the cast as nil, which the test of bad names relies on.
NSTimeZone* zoneNamed(const char* name) {
  return rt::cast<NSTimeZone>(
      sel::timeZoneWithName(NSTimeZone::classObject(), NSString::make(name)));
}

// The instant counts seconds from the start of 2001 in UTC, the scale that utc returns.
NSDate* dateAt(double instant) {
  return rt::cast<NSDate>(
      sel::dateWithTimeIntervalSinceReferenceDate(NSDate::classObject(), instant));
}

}  // namespace

TEST_F(NSTimeZoneTest, OffsetsAndDaylightSavingByZoneAndSeason) {
  struct Case {
    const char* zone;
    double instant;
    NSInteger offset;
    bool daylight;
  };
  const double winter = utc(2015, 1, 15, 12), summer = utc(2015, 7, 15, 12);
  // Offsets are seconds east of GMT with daylight saving included: Adelaide has 9.5 hours, 34200,
  // and 3600 more in January, 37800.
  const Case cases[] = {
      {"GMT", summer, 0, false},
      {"Europe/Berlin", winter, 3600, false},
      {"Europe/Berlin", summer, 7200, true},
      {"America/New_York", winter, -18000, false},
      {"America/New_York", summer, -14400, true},
      {"Asia/Kolkata", summer, 19800, false},
      {"America/St_Johns", winter, -12600, false},
      // Southern hemisphere: daylight saving in January, with a half-hour base offset.
      {"Australia/Adelaide", winter, 37800, true},
      {"Australia/Adelaide", summer, 34200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    NSTimeZone* zone = zoneNamed(c.zone);
    ASSERT_NE(zone, nil);
    EXPECT_EQ(toUTF8(sel::name(zone)), c.zone);
    EXPECT_EQ(sel::secondsFromGMTForDate(zone, dateAt(c.instant)), c.offset);
    EXPECT_EQ(sel::isDaylightSavingTimeForDate(zone, dateAt(c.instant)), c.daylight);
  }
}

// Berlin went to summer time at 01:00 UTC on 29 March 2015 and back at 01:00 UTC on 25 October:
// the offset changes at that second, not a second early or late.
TEST_F(NSTimeZoneTest, OffsetChangesAtTheExactSecondOfTheSwitch) {
  struct Case {
    const char* name;
    double instant;
    NSInteger offset;
  };
  // Each switch is probed one second apart on either side. In March the local clock goes from
  // 01:59:59 straight to 03:00:00.
  const Case cases[] = {
      {"last second of winter time", utc(2015, 3, 29, 0, 59, 59), 3600},
      {"first second of summer time", utc(2015, 3, 29, 1), 7200},
      {"last second of summer time", utc(2015, 10, 25, 0, 59, 59), 7200},
      {"first second of winter time again", utc(2015, 10, 25, 1), 3600},
  };
  auto berlin = NSTimeZone::named("Europe/Berlin");
  for (const Case& c : cases)
    EXPECT_EQ(berlin->secondsFromGMTForDate(dateAt(c.instant)), c.offset) << c.name;
}

TEST_F(NSTimeZoneTest, AbbreviationFollowsTheSeason) {
  auto newYork = NSTimeZone::named("America/New_York");
  EXPECT_EQ(toUTF8(sel::abbreviationForDate(newYork, dateAt(utc(2015, 7, 1)))), "EDT");
}

TEST_F(NSTimeZoneTest, UnknownNamesAndOutOfRangeOffsetsGiveNil) {
  EXPECT_EQ(zoneNamed("Mars/Olympus_Mons"), nil);
  EXPECT_EQ(zoneNamed(""), nil);
  EXPECT_EQ(sel::timeZoneWithName(NSTimeZone::classObject(), nil), nil);
  // Nineteen hours is beyond the offsets a zone may have, so no zone is made.
  EXPECT_EQ(sel::timeZoneForSecondsFromGMT(NSTimeZone::classObject(), 19 * 3600), nil);
}

TEST_F(NSTimeZoneTest, FixedOffsetZonesAreNamedByTheirOffset) {
  struct Case {
    NSInteger seconds;
    const char* name;
  };
  // The name holds hours and minutes, not decimal hours: 19800 seconds are 5 hours and 30 minutes,
  // written 0530.
  for (Case c : {Case{3600, "GMT+0100"}, Case{-19800, "GMT-0530"}, Case{0, "GMT"}}) {
    id zone = sel::timeZoneForSecondsFromGMT(NSTimeZone::classObject(), c.seconds);
    ASSERT_NE(zone, nil);
    EXPECT_EQ(toUTF8(sel::name(zone)), c.name);
    EXPECT_EQ(sel::secondsFromGMTForDate(zone, dateAt(utc(2015, 7, 1))), c.seconds);
  }
}

TEST_F(NSTimeZoneTest, DefaultZoneChangeReachesEveryThreadAndTheLocalZone) {
  Class zones = NSTimeZone::classObject();
  // Fetched before any change on purpose: this object follows the default whenever it is asked,
  // while the one from defaultTimeZone below is fixed.
  id local = sel::localTimeZone(zones);
  sel::setDefaultTimeZone(zones, zoneNamed("Asia/Tokyo"));
  id fixedBefore = sel::defaultTimeZone(zones);

  std::string seenElsewhere;
  std::thread([&] {
    // A new thread has no pool of its own, and the name is copied into a std::string because
    // autoreleased objects may go when this pool ends.
    rt::AutoreleasePool pool;
    id zone = sel::defaultTimeZone(zones);
    seenElsewhere = toUTF8(sel::name(zone));
  }).join();
  EXPECT_EQ(seenElsewhere, "Asia/Tokyo");
  EXPECT_EQ(toUTF8(sel::name(local)), "Asia/Tokyo");

  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("America/Chicago"));
  // A refused name leaves the setting alone, so the next read still finds Chicago.
  EXPECT_FALSE(ProcessSettings::setDefaultTimeZoneName("Nowhere/Else"));
  id changed = sel::defaultTimeZone(zones);
  EXPECT_EQ(toUTF8(sel::name(changed)), "America/Chicago");
  EXPECT_EQ(sel::secondsFromGMTForDate(local, dateAt(utc(2015, 1, 1))), -21600);
  // A zone handed out earlier stays the zone it was.
  EXPECT_EQ(toUTF8(sel::name(fixedBefore)), "Asia/Tokyo");
}

TEST_F(NSTimeZoneTest, TabulatedOffsetsAgreeWithIcuOnBothSidesOfEverySwitch) {
  // Zones with odd histories: half-hour daylight saving, a skipped day, negative daylight
  // saving, offsets changed more than once a year.
  const char* zones[] = {"Europe/Berlin",  "America/New_York",  "Australia/Lord_Howe",
                         "Asia/Kathmandu", "America/Sao_Paulo", "Africa/Casablanca",
                         "Europe/Dublin",  "Pacific/Apia",      "Asia/Tokyo"};
  for (const char* name : zones) {
    SCOPED_TRACE(name);
    auto rules = TimeZoneRules::named(name);
    ASSERT_TRUE(rules);
    std::unique_ptr<icu::TimeZone> reference(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
    auto expectSame = [&](double instant) {
      int32_t raw = 0, dst = 0;
      UErrorCode status = U_ZERO_ERROR;
      // The false argument marks the instant as UTC and not local time. ICU returns the standard
      // offset and the daylight saving part separately in milliseconds, so their sum is divided by
      // 1000.
      reference->getOffset(std::floor(icuMillis(instant)), false, raw, dst, status);
      // A failed assertion leaves just this lambda; the loops that call it carry on.
      ASSERT_EQ(rules->secondsFromGMT(instant), (raw + dst) / 1000) << instant;
      ASSERT_EQ(rules->isDaylightSavingTime(instant), dst != 0) << instant;
    };
    // The last second before and the first second of every switch from 1900 to 2100, samples
    // in between that drift through the hours of the day, and instants outside the table.
    auto* basic = dynamic_cast<icu::BasicTimeZone*>(reference.get());
    // Stepping through transitions is offered by BasicTimeZone, not by the general TimeZone type.
    ASSERT_NE(basic, nullptr);
    icu::TimeZoneTransition transition;
    // False asks for a transition strictly after the given time; including it would return the
    // same one again and never advance. A zone with no further transition ends the loop.
    for (double from = icuMillis(utc(1900, 1, 1));
         basic->getNextTransition(from, false, transition) && from < icuMillis(utc(2100, 1, 1));
         from = transition.getTime()) {
      double instant = instantFromIcuMillis(transition.getTime());
      expectSame(instant - 1);
      expectSame(instant);
    }
    // The step is 3599 seconds short of a day, so each sample falls almost an hour earlier in the
    // day than the one before.
    for (double instant = utc(1965, 1, 1); instant < utc(2045, 1, 1); instant += 86400 - 3599)
      expectSame(instant);
    for (double instant : {utc(1850, 1, 1), utc(2300, 6, 1)}) expectSame(instant);
  }
}

TEST_F(NSTimeZoneTest, ReadersOnOtherThreadsSeeOneWholeDefaultAtATime) {
  auto tokyo = NSTimeZone::named("Asia/Tokyo");
  auto chicago = NSTimeZone::named("America/Chicago");
  NSDate* winter = dateAt(utc(2015, 1, 1));
  // Set before the readers start, so that they cannot see a default other than the two zones
  // tested.
  ProcessSettings::setDefaultTimeZone(tokyo->rules());
  std::atomic<bool> done{false};
  std::atomic<int> strange{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&] {
      while (!done) {
        // Inside the loop, so that what one pass autoreleases is freed before the next and does
        // not pile up until the thread ends.
        rt::AutoreleasePool pool;
        id zone = sel::defaultTimeZone(NSTimeZone::classObject());
        NSInteger offset = sel::secondsFromGMTForDate(zone, winter);
        // In January Tokyo is 9 hours ahead, 32400, and Chicago 6 behind, -21600. Another value
        // would mean a reader saw a half-changed default.
        if (offset != 32400 && offset != -21600) ++strange;
      }
    });
  for (int round = 0; round < 2000; ++round)
    sel::setDefaultTimeZone(NSTimeZone::classObject(), round % 2 ? tokyo : chicago);
  // Must come before the joins, since the readers loop until they see it.
  done = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(strange, 0);
}
