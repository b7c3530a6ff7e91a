// Scheduled messages leave on time through the real host, the real queue and the plug-in's
// 20-second passes, on the virtual clock: thousands of random schedules (fewer under the
// sanitizers) around both daylight-saving changes of three time zones, each written in its
// zone's local time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unicode/basictz.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/tztrans.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/app/DeferroMail.h"
#include "tests/app/MaildirFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr double year2027 = 1798761600;  // 2027-01-01T00:00:00Z, seconds since 1970
constexpr double year2028 = 1830297600;
// Set by the build: fewer where the sanitizers make each durable write many times slower.
constexpr int messageCount = DEFERRO_TIMING_MESSAGE_COUNT;
constexpr double scheduleSpread = 3600;  // schedules lie within an hour of the change
// Both limits apply to delivery time minus scheduled time, so a negative value is early: -5 itself
// still passes, 15 itself fails.
constexpr double earliestAllowed = -5;   // seconds from its time that a message may leave
constexpr double latestAllowed = 15;

// Where a memory-backed folder is, for the thousands of durable writes; else the usual one.
fs::path scratchBase() {
  // With an error code, a missing /dev/shm gives false instead of an exception.
  std::error_code ignored;
  return fs::is_directory("/dev/shm", ignored) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// Walks the zone's offset transitions from one to the next, in seconds since 1970; a zone without
// rules gives an empty list, which the caller's count of two rejects.
std::vector<double> changesIn2027(const std::string& zone) {
  std::unique_ptr<icu::TimeZone> tz(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
  // getNextTransition belongs to BasicTimeZone, not to TimeZone, so the cast is needed; a null
  // result ends the loop below before its first step.
  auto* rules = dynamic_cast<icu::BasicTimeZone*>(tz.get());
  std::vector<double> changes;
  icu::TimeZoneTransition change;
  // The false excludes `from` itself; if it were included, each step would find the same change
  // again and the loop would not end.
  for (UDate from = year2027 * 1000;
       rules && rules->getNextTransition(from, false, change) && change.getTime() < year2028 * 1000;
       from = change.getTime())
    changes.push_back(change.getTime() / 1000);
  return changes;
}

// The mail date form, in the zone's local time and offset.
std::string mailDate(double since1970, const std::string& zone) {
  UErrorCode status = U_ZERO_ERROR;
  // The fixed locale keeps day and month names English on any machine. ZZZ writes the numeric
  // offset, which tells the repeated autumn hour apart: in New York on 7 Nov 2027, 05:30Z is 01:30
  // -0400 and 06:30Z is 01:30 -0500.
  icu::SimpleDateFormat format(icu::UnicodeString("EEE, d MMM yyyy HH:mm:ss ZZZ"),
                               icu::Locale("en_US_POSIX"), status);
  // The format takes ownership of the zone, so nothing here deletes it.
  format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
  icu::UnicodeString text;
  format.format(since1970 * 1000, text);
  std::string utf8;
  return text.toUTF8String(utf8);
}

struct Window {
  std::string zone;
  double change;
};

// What delivery is checked against; the zone only serves the failure messages.
struct Scheduled {
  double at;
  std::string zone;
};

TEST(DeliveryTiming, RandomSchedulesAcrossZonesAndDaylightSavingChangesLeaveWithinTheirWindow) {
  std::vector<Window> windows;
  for (std::string zone : {"America/New_York", "Europe/Berlin", "Australia/Sydney"}) {
    std::vector<double> changes = changesIn2027(zone);
    ASSERT_EQ(changes.size(), 2u) << zone;
    for (double change : changes) windows.push_back({zone, change});
  }
  // The clock only moves forward: each window is one run of the host, in the order of the year.
  std::sort(windows.begin(), windows.end(),
            [](const Window& a, const Window& b) { return a.change < b.change; });

  TemporaryFolder scratch(scratchBase());
  std::string home = scratch.path("home");
  ASSERT_EQ(deferroMail(scratch, "--home '" + home + "' init --address ada@example.com").status, 0);
  fs::path outbox = home + "/Library/Mail/Local/Outbox.maildir/cur";
  fs::path delivered = home + "/Delivered/new";

  std::mt19937_64 random(20270101);
  std::map<std::string, Scheduled> schedules;  // by Message-ID
  double earliest = 1e9, latest = -1e9, total = 0;
  int perWindow = messageCount / static_cast<int>(windows.size());
  for (std::size_t w = 0; w < windows.size(); ++w) {
    const Window& window = windows[w];
    double start = window.change - scheduleSpread - 60;
    std::uniform_int_distribution<int> offset(-static_cast<int>(scheduleSpread),
                                              static_cast<int>(scheduleSpread));
    int count =
        w + 1 < windows.size() ? perWindow : messageCount - perWindow * (int(windows.size()) - 1);
    for (int i = 0; i < count; ++i) {
      double at = window.change + offset(random);
      std::string messageId =
          "<timing-" + std::to_string(w) + "-" + std::to_string(i) + "@deferro.test>";
      std::string date = mailDate(at, window.zone);
      std::ofstream(outbox / (std::to_string(static_cast<long>(start)) + ".T" + std::to_string(w) +
                              "_" + std::to_string(i) + ".timing:2,"))
          << "From: Ada <ada@example.com>\r\nTo: bob@example.org\r\nSubject: window " << w
          << " message " << i << "\r\nDate: " << date << "\r\nDeferroDate: " << date
          << "\r\nMessage-ID: " << messageId << "\r\n\r\nOn its way.\r\n";
      schedules[messageId] = {at, window.zone};
    }
    Outcome run = deferroMail(scratch, "--home '" + home + "' --tz " + window.zone + " --now " +
                                           isoUTC(start) + " run --until " +
                                           isoUTC(window.change + scheduleSpread + 60));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_empty(outbox)) << window.zone << " " << isoUTC(window.change);
  }

  std::size_t deliveredCount = 0;
  for (const auto& file : fs::directory_iterator(delivered)) {
    auto found = schedules.find(messageIdOf(file.path()));
    ASSERT_NE(found, schedules.end()) << file.path();
    double late = modificationTime(file.path()) - found->second.at;
    EXPECT_GE(late, earliestAllowed) << found->first << " in " << found->second.zone;
    EXPECT_LT(late, latestAllowed) << found->first << " in " << found->second.zone;
    earliest = std::min(earliest, late);
    latest = std::max(latest, late);
    total += late;
    ++deliveredCount;
  }
  EXPECT_EQ(deliveredCount, schedules.size());
  std::cout << "spread of leaving against the schedule over " << deliveredCount
            << " messages: earliest " << earliest << " s, latest " << latest << " s, mean "
            << total / deliveredCount << " s\n";
  testing::Test::RecordProperty("earliest", std::to_string(earliest));
  testing::Test::RecordProperty("latest", std::to_string(latest));
}

}  // namespace
