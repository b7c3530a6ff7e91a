/*
 * Builds timers and runs their actions, each a message to a target or a C++ callable. The
 * factories and the initializer go through setUp, which fixes the interval and a first fire
 * instant. A run loop then drives the timer through fireScheduled, while fire works by hand; both
 * end in runAction. invalidate takes effect once and drops the target, user info and callable
 * under mutex_; validity, fire instant and run loop are atomics read without it.
 */
#include "platform/foundation/NSTimer.h"

#include <cmath>
#include <cstring>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSRunLoop.h"

namespace {

// The platform's floor for an interval, so that a repeating timer can never spin.
constexpr NSTimeInterval smallestInterval = 0.0001;

// A colon in the name marks an argument: "tick:" is sent the timer, "tick" nothing.
bool takesArgument(SEL selector) {
  return std::strchr(rt::selGetName(selector), ':') != nullptr;
}

}  // namespace

struct NSTimerClassSide {
  static id timer(Class, SEL, NSTimeInterval interval, id target, SEL selector, id userInfo,
                  BOOL repeats) {
    return autoreleased(NSTimer::make(interval, target, selector, userInfo, repeats));
  }
  static id scheduled(Class cls, SEL cmd, NSTimeInterval interval, id target, SEL selector,
                      id userInfo, BOOL repeats) {
    id timer = NSTimerClassSide::timer(cls, cmd, interval, target, selector, userInfo, repeats);
    NSRunLoop::current()->addTimer(rt::cast<NSTimer>(timer), NSDefaultRunLoopMode);
    return timer;
  }
  static id initWithFireDate(NSTimer* self, SEL, NSDate* date, NSTimeInterval interval, id target,
                             SEL selector, id userInfo, BOOL repeats) {
    // Goes first because setUp also stores a fire instant one interval from now, which the given
    // date must replace.
    self->setUp(interval, repeats);
    self->fireInstant_.store(intervalOf(date, Clock::now()), std::memory_order_release);
    self->target_ = target;
    self->selector_ = selector;
    self->userInfo_ = userInfo;
    return self;
  }
};

rt::Ref<NSTimer> NSTimer::make(NSTimeInterval interval, id target, SEL selector, id userInfo,
                               BOOL repeats) {
  auto timer = rt::adopt(static_cast<NSTimer*>(rt::createInstance(classObject())));
  timer->setUp(interval, repeats);
  timer->target_ = target;
  timer->selector_ = selector;
  timer->userInfo_ = userInfo;
  return timer;
}

rt::Ref<NSTimer> NSTimer::make(NSTimeInterval interval, BOOL repeats,
                               std::function<void(NSTimer*)> action) {
  auto timer = rt::adopt(static_cast<NSTimer*>(rt::createInstance(classObject())));
  timer->setUp(interval, repeats);
  // target_ and selector_ stay null here, so runAction has to test the callable before it looks at
  // the selector.
  timer->action_ = std::move(action);
  return timer;
}

void NSTimer::setUp(NSTimeInterval interval, BOOL repeats) {
  // An interval of 0 or -5 becomes 0.0001; fireScheduled divides by it, so it must stay above
  // zero.
  interval_ = std::max(interval, smallestInterval);
  repeats_ = repeats;
  fireInstant_.store(Clock::now() + interval_, std::memory_order_release);
}

void NSTimer::invalidate() {
  // Only the first caller gets past the exchange, so a repeated call, even from inside the action,
  // does nothing.
  if (!valid_.exchange(false, std::memory_order_acq_rel)) return;
  if (NSRunLoop* loop = runLoop_.load()) loop->removeTimer(this);
  rt::Ref<NSObject> target, userInfo;
  std::function<void(NSTimer*)> action;
  {
    std::lock_guard lock(mutex_);
    target = std::move(target_);
    userInfo = std::move(userInfo_);
    action = std::move(action_);
  }
  // The references go here, outside the lock, since a target's dealloc may touch the timer.
}

NSDate* NSTimer::fireDate() const {
  return autoreleased(NSDate::make(fireInstant()));
}

void NSTimer::setFireDate(NSDate* date) {
  // Stored before the wake, so that a loop roused by it finds the new date.
  fireInstant_.store(intervalOf(date, Clock::now()), std::memory_order_release);
  if (NSRunLoop* loop = runLoop_.load()) loop->wake();
}

id NSTimer::userInfo() const {
  std::lock_guard lock(mutex_);
  return userInfo_.get();
}

void NSTimer::runAction() {
  if (!isValid()) return;
  // The action may invalidate the timer and so drop its last other reference; this one lasts until
  // the return.
  rt::Ref<NSTimer> keep(this);
  rt::Ref<NSObject> target;
  std::function<void(NSTimer*)> action;
  {
    // Copied under the lock but called outside it, since the action may call invalidate or
    // userInfo, which take this same non-recursive mutex.
    std::lock_guard lock(mutex_);
    target = target_;
    action = action_;
  }
  rt::AutoreleasePool pool;
  if (action)
    action(this);
  else if (takesArgument(selector_))
    rt::msg<void>(target.get(), selector_, static_cast<id>(this));
  else
    rt::msg<void>(target.get(), selector_);
}

void NSTimer::fire() {
  runAction();
  // A repeating timer keeps its fire date when fired by hand.
  if (!repeats_) invalidate();
}

void NSTimer::fireScheduled(double now) {
  rt::Ref<NSTimer> keep(this);
  if (repeats_) {
    // From the previous fire date, skipping the dates that have passed already.
    double previous = fireInstant();
    // With a previous date of 10, an interval of 2 and now at 15, missed is 2 and the next date is
    // 10 + 2 * 3 = 16, still on the original grid. The clamp below covers a `now` before the date.
    double missed = std::floor((now - previous) / interval_);
    // Moved on before the action runs, so that a setFireDate made by the action is not
    // overwritten.
    fireInstant_.store(previous + interval_ * (std::max(missed, 0.0) + 1),
                       std::memory_order_release);
    runAction();
  } else {
    // Out of the run loop before the action runs: an action that runs the loop again (a modal
    // dialog, say) must not find this timer still due and fire it a second time.
    if (NSRunLoop* loop = runLoop_.load()) loop->removeTimer(this);
    runAction();
    invalidate();
  }
}

DEFERRO_IMPLEMENT(NSTimer, NSObject) {
  c.method<&NSTimerClassSide::initWithFireDate>(
       "initWithFireDate:interval:target:selector:userInfo:repeats:")
      .method<&NSTimer::invalidate>(sel::invalidate)
      .method<&NSTimer::isValid>(sel::isValid)
      .method<&NSTimer::fireDate>(sel::fireDate)
      .method<&NSTimer::setFireDate>(sel::setFireDate)
      .method<&NSTimer::timeInterval>(sel::timeInterval)
      .method<&NSTimer::userInfo>(sel::userInfo)
      .method<&NSTimer::fire>(sel::fire);
  c.classMethod<&NSTimerClassSide::timer>(
       sel::timerWithTimeInterval_target_selector_userInfo_repeats)
      .classMethod<&NSTimerClassSide::scheduled>(
          "scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:");
}
