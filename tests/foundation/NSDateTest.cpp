// Dates: "now" from the process clock, the reference dates, ordering and the printed form.
#include <gtest/gtest.h>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/TimeTesting.h"

using time_testing::utc;

namespace {

// Checks how date objects read the process clock, how they order against one another and how they
// print. The clock case fixes a virtual time through ProcessSettings and then moves it with Clock,
// so its dates are measured against a known present. The other cases build dates from seconds
// since 1970 and need no clock.
class NSDateTest : public time_testing::SettingsTest {};

id dateSince1970(double seconds) {
  return sel::dateWithTimeIntervalSince1970(NSDate::classObject(), seconds);
}

}  // namespace

TEST_F(NSDateTest, NowIsTheVirtualClockWhenOneIsSet) {
  ProcessSettings::useVirtualClock(utc(2015, 3, 3, 12));
  NSDate* now = rt::cast<NSDate>(sel::date(NSDate::classObject()));
  id inAMinute = sel::dateWithTimeIntervalSinceNow(NSDate::classObject(), 60);
  EXPECT_EQ(intervalOf(now), utc(2015, 3, 3, 12));
  EXPECT_EQ(sel::timeIntervalSinceNow(inAMinute), 60.0);
  Clock::advanceBy(90);
  // The date keeps its instant while the clock moves: 60 seconds ahead less the 90 just passed
  // leaves -30.
  EXPECT_EQ(sel::timeIntervalSinceNow(inAMinute), -30.0);
  EXPECT_EQ(sel::timeIntervalSinceDate(inAMinute, now), 60.0);
  // The clock never runs backwards.
  Clock::advanceTo(utc(2015, 1, 1));
  EXPECT_EQ(Clock::now(), utc(2015, 3, 3, 12, 1, 30));
}

TEST_F(NSDateTest, ReferenceDatesAndOrdering) {
  id epoch = dateSince1970(0);
  // The reference date is the start of 2001 in UTC, 11323 days after 1970 began, and 11323 * 86400
  // is 978307200.
  EXPECT_EQ(sel::timeIntervalSinceReferenceDate(epoch), -978307200.0);
  NSDate* later = sel::dateByAddingTimeInterval(epoch, 1.5);
  EXPECT_EQ(sel::compare(epoch, later), NSOrderedAscending);
  EXPECT_EQ(sel::compare(later, epoch), NSOrderedDescending);
  EXPECT_EQ(sel::earlierDate(later, epoch), epoch);
  EXPECT_EQ(sel::laterDate(epoch, later), later);
  EXPECT_TRUE(sel::isEqual(dateSince1970(1.5), later));
  EXPECT_FALSE(sel::isEqual(later, NSString::make("1.5")));
  id future = sel::distantFuture(NSDate::classObject());
  id past = sel::distantPast(NSDate::classObject());
  // 4e10 seconds after 1970 falls in the 33rd century, still short of the distant future in 4001.
  EXPECT_EQ(sel::laterDate(future, dateSince1970(4e10)), future);
  EXPECT_EQ(sel::earlierDate(past, dateSince1970(-4e10)), past);
}

TEST_F(NSDateTest, DescriptionIsUtcToTheWholeSecond) {
  struct Case {
    double since1970;
    const char* text;
  };
  // Fractions round down, not toward zero, so half a second before 1970 prints as the last second
  // of 1969.
  const Case cases[] = {
      {1425387909.75, "2015-03-03 13:05:09 +0000"},
      {-0.5, "1969-12-31 23:59:59 +0000"},
      {951782400, "2000-02-29 00:00:00 +0000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toUTF8(sel::description(dateSince1970(c.since1970))), c.text) << c.since1970;
  id future = sel::distantFuture(NSDate::classObject());
  EXPECT_EQ(toUTF8(sel::description(future)), "4001-01-01 00:00:00 +0000");
}
