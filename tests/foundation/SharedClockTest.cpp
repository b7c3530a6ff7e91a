// The clock that a file holds for several processes: what a process accepts as a clock file, that
// only the file's writer moves it, and a main run loop on it, which waits for the file to pass
// each timer and for dispatched work instead of moving time itself.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TimeTesting.h"

using time_testing::utc;

namespace {

const double start = utc(2026, 3, 2, 9);

// Only so that a broken run loop fails instead of hanging; nothing waits for a time to pass.
constexpr auto safetyLimit = std::chrono::seconds(60);

class SharedClockTest : public time_testing::SettingsTest {
 protected:
  std::unique_ptr<Clock::SharedFile> makeClock(double instant) {
    std::string reason;
    auto file = Clock::SharedFile::create(path, instant, reason);
    EXPECT_TRUE(file) << reason;
    return file;
  }

  TemporaryFolder scratch;
  std::string path = scratch.path("clock");
};

TEST_F(SharedClockTest, AProcessRefusesWhatIsNoClockFileAndKeepsItsClock) {
  const struct {
    const char* name;
    std::optional<std::string> contents;  // none: no file
    const char* reason;
  } rows[] = {
      {"missing", std::nullopt, "No such file or directory"},
      {"empty", "", "not a clock file"},
      {"the instant as text", "2026-03-02T09:00:00Z\n", "not a clock file"},
      {"sixteen bytes, another magic", std::string("DFCLOCK2\0\0\0\0\0\0\0\0", 16),
       "not a clock file"},
  };
  ProcessSettings::useVirtualClock(start);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string file = scratch.path(row.name);
    if (row.contents) std::ofstream(file, std::ios::binary) << *row.contents;
    std::string reason;
    EXPECT_FALSE(Clock::useShared(file, reason));
    EXPECT_EQ(reason, row.reason);
    EXPECT_TRUE(Clock::isVirtual());
    EXPECT_EQ(Clock::now(), start);
  }
}

// Readers see every move of the writer whole, and nothing but the writer moves the clock.
TEST_F(SharedClockTest, OnlyTheWriterMovesTheClockAndOnlyForward) {
  auto file = makeClock(start);
  std::string reason;
  ASSERT_TRUE(Clock::useShared(path, reason)) << reason;
  EXPECT_TRUE(Clock::isShared());
  EXPECT_FALSE(Clock::isVirtual());
  EXPECT_EQ(Clock::now(), start);

  Clock::advanceBy(60);
  Clock::advanceTo(start + 3600);
  EXPECT_EQ(Clock::now(), start);

  file->advanceTo(start + 20.25);
  EXPECT_EQ(Clock::now(), start + 20.25);
  file->advanceTo(start + 5);
  EXPECT_EQ(Clock::now(), start + 20.25) << "moved backward";

  // A hold keeps no shared clock still: work sees the writer's move at once.
  Clock::hold();
  file->advanceBy(10);
  EXPECT_EQ(Clock::now(), start + 30.25);
  Clock::release();

  // A file made anew over the old one, as a test run after another makes it.
  auto again = makeClock(start + 7200);
  ASSERT_TRUE(Clock::useShared(path, reason)) << reason;
  EXPECT_EQ(Clock::now(), start + 7200);
}

// The writer moves the clock from another thread, each time once the run loop has shown what it
// did at the instant before; the run loop must fire the timer once the file has passed its date,
// never earlier, run dispatched work while the clock stands still, and end when the file reaches
// its limit.
TEST_F(SharedClockTest, ARunLoopWaitsForTheFileToPassEachTimerAndForDispatchedWork) {
  auto file = makeClock(start);
  std::string reason;
  ASSERT_TRUE(Clock::useShared(path, reason)) << reason;

  std::vector<double> fired;  // seconds after the start, read on the main thread only
  std::promise<void> timerFired;
  rt::Ref<NSTimer> timer = NSTimer::make(10, NO, [&](NSTimer*) {
    fired.push_back(Clock::now() - start);
    timerFired.set_value();
  });
  NSRunLoop::main()->addTimer(timer, NSDefaultRunLoopMode);

  std::promise<std::vector<double>> firedBeforeItsDate;
  auto before = firedBeforeItsDate.get_future();
  auto after = timerFired.get_future();
  bool settled = true;
  std::thread writer([&] {
    file->advanceTo(start + 9.5);
    // Looked at a pass later: the timers due in a pass fire after its dispatched work.
    dispatch_async(dispatch_get_main_queue(), [&] {
      dispatch_async(dispatch_get_main_queue(), [&] { firedBeforeItsDate.set_value(fired); });
    });
    settled = before.wait_for(safetyLimit) == std::future_status::ready;
    file->advanceTo(start + 10);
    settled = settled && after.wait_for(safetyLimit) == std::future_status::ready;
    if (!settled) NSRunLoop::main()->stop();
    file->advanceTo(start + 30);
  });
  NSRunLoop::main()->runUntil(start + 30, toUTF8(NSDefaultRunLoopMode));
  writer.join();

  ASSERT_TRUE(settled) << "the run loop did not see the clock file move";
  EXPECT_EQ(before.get(), std::vector<double>{});
  EXPECT_EQ(fired, std::vector<double>{10});
  EXPECT_EQ(Clock::now(), start + 30);
}

}  // namespace
