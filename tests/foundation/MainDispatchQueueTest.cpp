// Main-queue dispatch and the once-only guard: work from any thread runs on the main run loop's
// next pass, in order; once-only work runs once however many threads ask at the same moment.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "tests/support/TimeTesting.h"

using time_testing::utc;

namespace {

class MainDispatchQueueTest : public time_testing::SettingsTest {
 protected:
  bool runOnePass(double limit) {
    return sel::runMode_beforeDate(NSRunLoop::main(), NSDefaultRunLoopMode, NSDate::make(limit));
  }
};

}  // namespace

TEST_F(MainDispatchQueueTest, WorkFromAnotherThreadRunsOnTheNextPassInOrder) {
  ProcessSettings::useVirtualClock(utc(2015, 3, 3, 12));
  std::vector<int> order;
  std::thread([&] {
    for (int i = 0; i < 3; ++i)
      dispatch_async(dispatch_get_main_queue(), [&order, i] {
        order.push_back(i);
        // Handed in while the queue runs: waits for the pass after.
        if (i == 0) dispatch_async(dispatch_get_main_queue(), [&order] { order.push_back(9); });
      });
  }).join();
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(NSRunLoop::main()->runPending(toUTF8(NSDefaultRunLoopMode)));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  // A run takes the rest without moving the virtual clock.
  double before = Clock::now();
  NSRunLoop::main()->runUntil(before, toUTF8(NSDefaultRunLoopMode));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 9}));
  EXPECT_EQ(Clock::now(), before);
}

TEST_F(MainDispatchQueueTest, WaitingMainRunLoopWakesForDispatchedWork) {
  // On the real clock: the pass would wait half a minute if the work did not wake it.
  std::atomic<bool> ran{false};
  double limit = Clock::now() + 30;
  std::thread sender([&] { dispatch_async(dispatch_get_main_queue(), [&] { ran = true; }); });
  while (!ran && Clock::now() < limit) runOnePass(limit);
  sender.join();
  EXPECT_TRUE(ran);
  EXPECT_LT(Clock::now(), limit);
}

TEST(DispatchOnce, RunsOnceAndLetsConcurrentCallersWaitForIt) {
  static dispatch_once_t token;
  std::atomic<int> runs{0};
  std::atomic<int> sawFinished{0};
  std::vector<std::thread> callers;
  for (int i = 0; i < 8; ++i)
    callers.emplace_back([&] {
      dispatch_once(&token, [&] {
        std::this_thread::yield();
        ++runs;
      });
      if (runs == 1) ++sawFinished;
    });
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(sawFinished, 8);
}
