// The date codec as the rest of the plug-in reaches it: categories on NSString and NSDate that
// write in, and read under, whatever default time zone the process has at the moment.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "plugin/scheduling/NSDate+VTAdditions.h"
#include "plugin/scheduling/NSString+VTAdditions.h"
#include "tests/support/TimeTesting.h"

using time_testing::utc;

namespace {

class MailDateCategory : public time_testing::SettingsTest {
 protected:
  void useZone(const char* name) { ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName(name)); }

  rt::AutoreleasePool pool_;
};

NSDate* dateAt(double instant) {
  return rt::cast<NSDate>(
      sel::dateWithTimeIntervalSinceReferenceDate(NSDate::classObject(), instant));
}

NSString* headerFor(NSDate* date) {
  return sel::mailHeaderStringFromDate(NSString::classObject(), date);
}

NSDate* dateFrom(NSString* text) {
  return sel::dateFromMailHeaderString(NSDate::classObject(), text);
}

std::string text(NSString* s) {
  return s ? s->utf8() : "(nil)";
}

double intervalOrNaN(NSDate* date) {
  return date ? date->timeIntervalSinceReferenceDate() : std::nan("");
}

struct ZoneCase {
  const char* zone;
  double instant;
  const char* header;
};

TEST_F(MailDateCategory, WritesInTheDefaultZoneAndReadsBackInAnyZone) {
  const ZoneCase cases[] = {
      {"Europe/Berlin", utc(2015, 3, 3, 13, 5, 9), "Tue, 3 Mar 2015 14:05:09 +0100"},
      {"America/New_York", utc(2015, 3, 3, 13, 5, 9), "Tue, 3 Mar 2015 08:05:09 -0500"},
      {"Asia/Kolkata", utc(2015, 3, 3, 13, 5, 9), "Tue, 3 Mar 2015 18:35:09 +0530"},
      {"UTC", utc(2015, 3, 3, 13, 5, 9), "Tue, 3 Mar 2015 13:05:09 +0000"},
      // Either side of the spring change, 01:00 UTC on 29 March 2015.
      {"Europe/Berlin", utc(2015, 3, 29, 0, 59, 59), "Sun, 29 Mar 2015 01:59:59 +0100"},
      {"Europe/Berlin", utc(2015, 3, 29, 1, 0, 0), "Sun, 29 Mar 2015 03:00:00 +0200"},
      // The autumn change repeats an hour of wall-clock time; the offset tells the two apart.
      {"America/New_York", utc(2015, 11, 1, 5, 30, 0), "Sun, 1 Nov 2015 01:30:00 -0400"},
      {"America/New_York", utc(2015, 11, 1, 6, 30, 0), "Sun, 1 Nov 2015 01:30:00 -0500"},
      // A fraction of a second is dropped.
      {"UTC", utc(2015, 3, 3, 13, 5, 9.75), "Tue, 3 Mar 2015 13:05:09 +0000"},
  };
  for (const ZoneCase& c : cases) {
    useZone(c.zone);
    NSDate* date = dateAt(c.instant);
    NSString* header = headerFor(date);
    EXPECT_EQ(text(header), c.header) << c.zone;
    EXPECT_EQ(text(sel::mailHeaderString(date)), c.header) << c.zone;
    for (const char* readingZone : {"UTC", "Pacific/Auckland", "America/Los_Angeles"}) {
      useZone(readingZone);
      EXPECT_EQ(intervalOrNaN(dateFrom(header)), std::floor(c.instant))
          << c.header << " read in " << readingZone;
    }
  }
}

TEST_F(MailDateCategory, OldDatesCarryTheZoneOffsetWithItsSeconds) {
  // Berlin kept local mean time, 53 minutes 28 seconds east, until 1893.
  useZone("Europe/Berlin");
  NSDate* date = dateAt(utc(1850, 6, 1, 12, 0, 0));
  NSString* header = headerFor(date);
  EXPECT_EQ(text(header), "Sat, 1 Jun 1850 12:53:28 +005328");
  EXPECT_EQ(intervalOrNaN(dateFrom(header)), utc(1850, 6, 1, 12, 0, 0));
}

TEST_F(MailDateCategory, NilAndUnreadableTextsGiveNoDate) {
  EXPECT_EQ(headerFor(nil), nil);
  EXPECT_EQ(sel::mailHeaderString(static_cast<NSDate*>(nil)), nil);
  EXPECT_EQ(dateFrom(nil), nil);
  for (const char* unreadable :
       {"", "tomorrow", "Tue 3 Mar 2015 14:05:09 +0100", "Tue, 3 Mar 2015 14:05:09 +0100(CET)"})
    EXPECT_EQ(dateFrom(NSString::make(unreadable)), nil) << unreadable;
  EXPECT_EQ(intervalOrNaN(dateFrom(NSString::make("Tue, 3 Mar 2015 14:05:09 +0100 (CET)"))),
            utc(2015, 3, 3, 13, 5, 9));
}

TEST_F(MailDateCategory, ContainsStringAsTheSubstringSearchFindsIt) {
  auto holder = NSString::make("Tue, 3 Mar");
  auto contains = [&](const char* needle, NSStringCompareOptions options) {
    return sel::containsString_options(holder, needle ? NSString::make(needle).get() : nullptr,
                                       options);
  };
  EXPECT_TRUE(contains(",", 0));
  EXPECT_TRUE(contains("3 Mar", 0));
  EXPECT_FALSE(contains("MAR", 0));
  EXPECT_TRUE(contains("MAR", NSCaseInsensitiveSearch));
  // An empty or missing argument is never found.
  EXPECT_FALSE(contains("", 0));
  EXPECT_FALSE(contains(nullptr, 0));
  EXPECT_TRUE(sel::containsString(holder, NSString::make(",")));
  EXPECT_FALSE(sel::containsString(holder, NSString::make("")));
}

// Writers and readers on several threads while the default zone keeps changing: every text is in
// one of the two zones and reads back as its instant.
TEST_F(MailDateCategory, FollowsTheDefaultZoneSafelyOnEveryThread) {
  useZone("Europe/Berlin");
  std::atomic<bool> done{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &done, &failures] {
      for (int i = 0; i < 300; ++i) {
        rt::AutoreleasePool pool;
        const double instant = utc(2015, 1, 15, 12, 0, 0) + (t * 300 + i) * 7919.0;
        NSString* header = headerFor(dateAt(instant));
        const std::string written = text(header);
        const bool inEitherZone = written.ends_with(" +0100") || written.ends_with(" +0200") ||
                                  written.ends_with(" +0900");
        if (!inEitherZone || intervalOrNaN(dateFrom(header)) != instant) ++failures;
      }
      if (t == 0) done = true;
    });
  }
  for (int flips = 0; !done && flips < 100000; ++flips)
    useZone(flips % 2 == 0 ? "Asia/Tokyo" : "Europe/Berlin");
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
