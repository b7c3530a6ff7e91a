// Timers on the main run loop with a virtual clock: firing order and ties, repeating and
// one-shot timers, invalidation, timers made by timer actions, runs that end at their instant,
// modes, and what a timer holds on to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimer.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/FaultWatch.h"
#include "tests/support/TimeTesting.h"

namespace {
namespace fixture {
inline constexpr rt::Selector<"ping", void()> ping;
inline constexpr rt::Selector<"tick:", void(NSTimer*)> tick;
}  // namespace fixture
}  // namespace

using testing_support::ExpectFaults;
using time_testing::utc;

namespace {

struct Firing {
  std::string name;
  double at;  // seconds after the test's start
  friend bool operator==(const Firing&, const Firing&) = default;
};

std::ostream& operator<<(std::ostream& out, const Firing& firing) {
  return out << firing.name << "@" << firing.at;
}

const double start = utc(2015, 3, 3, 12);

// Records each action with the clock; its name comes from the timer's user info.
struct TimerTarget : NSObject {
  DEFERRO_OBJECT(TimerTarget, NSObject);
  std::vector<Firing>* log = nullptr;
  void tick(NSTimer* timer) { log->push_back({toUTF8(timer->userInfo()), Clock::now() - start}); }
  void ping() { log->push_back({"ping", Clock::now() - start}); }
};

}  // namespace

DEFERRO_IMPLEMENT(TimerTarget, NSObject) {
  c.method<&TimerTarget::tick>(fixture::tick).method<&TimerTarget::ping>(fixture::ping);
}

namespace {

class NSTimerTest : public time_testing::SettingsTest {
 protected:
  void SetUp() override {
    ProcessSettings::useVirtualClock(start);
    target = rt::make<TimerTarget>();
    target->log = &log;
  }
  void TearDown() override {
    for (NSTimer* timer : made) timer->invalidate();
    SettingsTest::TearDown();
  }

  NSTimer* schedule(const char* name, double interval, bool repeats = false) {
    NSTimer* timer =
        rt::cast<NSTimer>(sel::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
            NSTimer::classObject(), interval, target, fixture::tick.sel(), NSString::make(name),
            repeats));
    made.push_back(timer);
    return timer;
  }

  NSRunLoop* loop() { return rt::cast<NSRunLoop>(sel::mainRunLoop(NSRunLoop::classObject())); }
  double elapsed() const { return Clock::now() - start; }

  rt::AutoreleasePool pool;
  std::vector<Firing> log;
  rt::Ref<TimerTarget> target;
  std::vector<rt::Ref<NSTimer>> made;
};

}  // namespace

TEST_F(NSTimerTest, TimersFireInDateOrderAndTiesInSchedulingOrder) {
  schedule("c", 30);
  schedule("a", 10);
  schedule("b", 10);
  schedule("d", 20);
  loop()->runFor(60);
  EXPECT_EQ(log, (std::vector<Firing>{{"a", 10}, {"b", 10}, {"d", 20}, {"c", 30}}));
  EXPECT_EQ(elapsed(), 60);
}

TEST_F(NSTimerTest, RepeatingTimerKeepsItsRhythmAndSkipsWhatWasMissed) {
  NSTimer* queue = schedule("queue", 20, true);
  loop()->runFor(65);
  EXPECT_EQ(log, (std::vector<Firing>{{"queue", 20}, {"queue", 40}, {"queue", 60}}));
  EXPECT_EQ(elapsed(), 65);
  EXPECT_EQ(intervalOf(queue->fireDate()) - start, 80);
  EXPECT_EQ(queue->timeInterval(), 20);

  // The clock jumps past two due dates at once: one firing, then the next date after now.
  log.clear();
  Clock::advanceBy(50);
  loop()->runPending(toUTF8(NSDefaultRunLoopMode));
  EXPECT_EQ(log, (std::vector<Firing>{{"queue", 115}}));
  EXPECT_EQ(intervalOf(queue->fireDate()) - start, 120);
  EXPECT_TRUE(queue->isValid());
}

TEST_F(NSTimerTest, OneShotTimerFiresOnceThenLetsGoOfItsTarget) {
  long before = target->retainCount.load();
  NSTimer* once = schedule("once", 5);
  EXPECT_EQ(target->retainCount.load(), before + 1);
  loop()->runFor(30);
  EXPECT_EQ(log, (std::vector<Firing>{{"once", 5}}));
  EXPECT_FALSE(once->isValid());
  EXPECT_EQ(target->retainCount.load(), before);
  EXPECT_EQ(once->timeInterval(), 0);
}

TEST_F(NSTimerTest, InvalidatedTimerNeverFiresEvenWhenAlreadyDue) {
  NSTimer* first = schedule("first", 10);
  NSTimer* second = schedule("second", 10);
  schedule("later", 20);
  // The first action stops the second, which is due in the same pass.
  first->action_ = [&](NSTimer*) {
    log.push_back({"first", elapsed()});
    second->invalidate();
  };
  NSTimer* stopped = schedule("stopped", 15);
  sel::invalidate(stopped);
  loop()->runFor(30);
  EXPECT_EQ(log, (std::vector<Firing>{{"first", 10}, {"later", 20}}));
  EXPECT_FALSE(sel::isValid(stopped));
}

TEST_F(NSTimerTest, TimerScheduledByATimerActionFiresInTheSameRun) {
  NSTimer* outer = schedule("outer", 10);
  outer->action_ = [&](NSTimer*) {
    log.push_back({"outer", elapsed()});
    schedule("inner", 5);
    schedule("sooner", 1);
  };
  loop()->runFor(30);
  EXPECT_EQ(log, (std::vector<Firing>{{"outer", 10}, {"sooner", 11}, {"inner", 15}}));
}

TEST_F(NSTimerTest, OneShotTimerWhoseActionRunsTheLoopAgainFiresOnce) {
  NSTimer* welcome = schedule("welcome", 5);
  welcome->action_ = [&](NSTimer*) {
    log.push_back({"welcome", elapsed()});
    loop()->runFor(1);  // what a modal alert inside the action does
  };
  loop()->runFor(10);
  EXPECT_EQ(log, (std::vector<Firing>{{"welcome", 5}}));
}

TEST_F(NSTimerTest, RunEndsAtItsInstantWhetherOrNotATimerIsDueThen) {
  schedule("edge", 10);
  schedule("beyond", 10.5);
  loop()->runFor(10);
  EXPECT_EQ(log, (std::vector<Firing>{{"edge", 10}}));
  EXPECT_EQ(elapsed(), 10);
  sel::runUntilDate(loop(), NSDate::make(start + 12));
  EXPECT_EQ(log.back(), (Firing{"beyond", 10.5}));
  EXPECT_EQ(elapsed(), 12);
  // With nothing scheduled the clock still moves to the end of the run.
  loop()->runFor(100);
  EXPECT_EQ(elapsed(), 112);
}

TEST_F(NSTimerTest, OnePassFiresOnlyTheNextTimer) {
  schedule("a", 10);
  schedule("b", 20);
  EXPECT_TRUE(sel::runMode_beforeDate(loop(), NSDefaultRunLoopMode,
                                      NSDate::make(NSDate::distantFutureInterval)));
  EXPECT_EQ(log, (std::vector<Firing>{{"a", 10}}));
  EXPECT_EQ(elapsed(), 10);
  // A pass that may not reach the next timer stops at its limit.
  EXPECT_TRUE(sel::runMode_beforeDate(loop(), NSDefaultRunLoopMode, NSDate::make(start + 15)));
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(elapsed(), 15);
  loop()->runFor(10);
  // Nothing left that could ever run: the pass says so instead of waiting for ever.
  EXPECT_FALSE(sel::runMode_beforeDate(loop(), NSDefaultRunLoopMode,
                                       NSDate::make(NSDate::distantFutureInterval)));
}

TEST_F(NSTimerTest, ActionWithoutArgumentAndTargetThatDoesNotAnswer) {
  id pinging = sel::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      NSTimer::classObject(), 5, target, fixture::ping.sel(), nil, NO);
  // The target does not answer the action: a fault when the timer fires, and no crash.
  auto mute = rt::make<NSObject>();
  sel::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      NSTimer::classObject(), 6, mute, "resetStateAndReprocessQueue"_sel, nil, NO);
  schedule("after", 7);
  ExpectFaults faults;
  loop()->runFor(10);
  EXPECT_EQ(log, (std::vector<Firing>{{"ping", 5}, {"after", 7}}));
  EXPECT_FALSE(sel::isValid(pinging));
  ASSERT_EQ(faults.count(), 1u);
  EXPECT_EQ(faults.lines()[0],
            "-[NSObject resetStateAndReprocessQueue]: unrecognized selector sent to instance");
}

TEST_F(NSTimerTest, TimersFireOnlyInTheirModes) {
  schedule("default", 5);
  rt::Ref<NSTimer> everywhere =
      NSTimer::make(5, target, fixture::tick.sel(), NSString::make("common"), NO);
  loop()->addTimer(everywhere, NSRunLoopCommonModes);
  made.push_back(everywhere);
  loop()->runUntil(start + 10, toUTF8(NSModalPanelRunLoopMode));
  EXPECT_EQ(log, (std::vector<Firing>{{"common", 5}}));
  loop()->runFor(1);
  EXPECT_EQ(log.back(), (Firing{"default", 10}));
}

TEST_F(NSTimerTest, FireRunsTheActionAtOnceAndSpendsAOneShotTimer) {
  NSTimer* repeating = schedule("repeating", 10, true);
  NSTimer* once = schedule("once", 10);
  sel::fire(repeating);
  sel::fire(once);
  EXPECT_EQ(log, (std::vector<Firing>{{"repeating", 0}, {"once", 0}}));
  EXPECT_TRUE(repeating->isValid());
  EXPECT_FALSE(once->isValid());
  loop()->runFor(10);
  EXPECT_EQ(log.back(), (Firing{"repeating", 10}));
}
