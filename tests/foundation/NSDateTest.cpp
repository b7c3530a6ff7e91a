// Dates: "now" from the process clock, the reference dates, ordering and the printed form.
#include <gtest/gtest.h>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "tests/foundation/TimeTesting.h"

using time_testing::utc;

namespace {

class NSDateTest : public time_testing::SettingsTest {};

NSDate* dateSince1970(double seconds) {
  return rt::msg<NSDate*>(NSDate::classObject(), "dateWithTimeIntervalSince1970:"_sel, seconds);
}

}  // namespace

TEST_F(NSDateTest, NowIsTheVirtualClockWhenOneIsSet) {
  ProcessSettings::useVirtualClock(utc(2015, 3, 3, 12));
  NSDate* now = rt::msg<NSDate*>(NSDate::classObject(), "date"_sel);
  NSDate* inAMinute =
      rt::msg<NSDate*>(NSDate::classObject(), "dateWithTimeIntervalSinceNow:"_sel, 60.0);
  EXPECT_EQ(intervalOf(now), utc(2015, 3, 3, 12));
  EXPECT_EQ(rt::msg<double>(inAMinute, "timeIntervalSinceNow"_sel), 60.0);
  Clock::advanceBy(90);
  EXPECT_EQ(rt::msg<double>(inAMinute, "timeIntervalSinceNow"_sel), -30.0);
  EXPECT_EQ(rt::msg<double>(inAMinute, "timeIntervalSinceDate:"_sel, now), 60.0);
  // The clock never runs backwards.
  Clock::advanceTo(utc(2015, 1, 1));
  EXPECT_EQ(Clock::now(), utc(2015, 3, 3, 12, 1, 30));
}

TEST_F(NSDateTest, ReferenceDatesAndOrdering) {
  NSDate* epoch = dateSince1970(0);
  EXPECT_EQ(rt::msg<double>(epoch, "timeIntervalSinceReferenceDate"_sel), -978307200.0);
  NSDate* later = rt::msg<NSDate*>(epoch, "dateByAddingTimeInterval:"_sel, 1.5);
  EXPECT_EQ(rt::msg<NSComparisonResult>(epoch, "compare:"_sel, later), NSOrderedAscending);
  EXPECT_EQ(rt::msg<NSComparisonResult>(later, "compare:"_sel, epoch), NSOrderedDescending);
  EXPECT_EQ(rt::msg<NSDate*>(later, "earlierDate:"_sel, epoch), epoch);
  EXPECT_EQ(rt::msg<NSDate*>(epoch, "laterDate:"_sel, later), later);
  EXPECT_TRUE(rt::msg<BOOL>(dateSince1970(1.5), "isEqual:"_sel, later));
  EXPECT_FALSE(rt::msg<BOOL>(later, "isEqual:"_sel, NSString::make("1.5")));
  NSDate* future = rt::msg<NSDate*>(NSDate::classObject(), "distantFuture"_sel);
  NSDate* past = rt::msg<NSDate*>(NSDate::classObject(), "distantPast"_sel);
  EXPECT_EQ(rt::msg<NSDate*>(future, "laterDate:"_sel, dateSince1970(4e10)), future);
  EXPECT_EQ(rt::msg<NSDate*>(past, "earlierDate:"_sel, dateSince1970(-4e10)), past);
}

TEST_F(NSDateTest, DescriptionIsUtcToTheWholeSecond) {
  struct Case {
    double since1970;
    const char* text;
  };
  const Case cases[] = {
      {1425387909.75, "2015-03-03 13:05:09 +0000"},
      {-0.5, "1969-12-31 23:59:59 +0000"},
      {951782400, "2000-02-29 00:00:00 +0000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toUTF8(rt::msg<NSString*>(dateSince1970(c.since1970), "description"_sel)), c.text);
  EXPECT_EQ(toUTF8(rt::msg<NSString*>(
                rt::msg<NSDate*>(NSDate::classObject(), "distantFuture"_sel), "description"_sel)),
            "4001-01-01 00:00:00 +0000");
}
