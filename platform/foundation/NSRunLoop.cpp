#include "platform/foundation/NSRunLoop.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <utility>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainDispatchQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimer.h"

NSString* const NSDefaultRunLoopMode = NSString::makeImmortal("kCFRunLoopDefaultMode");
NSString* const NSRunLoopCommonModes = NSString::makeImmortal("kCFRunLoopCommonModes");
NSString* const NSModalPanelRunLoopMode = NSString::makeImmortal("NSModalPanelRunLoopMode");
NSString* const NSEventTrackingRunLoopMode = NSString::makeImmortal("NSEventTrackingRunLoopMode");

namespace {

constexpr double never = std::numeric_limits<double>::infinity();

// How often a wait on a shared clock looks whether the clock has reached its instant.
constexpr std::chrono::milliseconds sharedClockLook{5};

// The library is loaded by the program's first thread, which is the main thread.
const std::thread::id mainThread = std::this_thread::get_id();

const std::string& defaultMode() {
  static const std::string mode = toUTF8(NSDefaultRunLoopMode);
  return mode;
}

const std::string& commonModes() {
  static const std::string mode = toUTF8(NSRunLoopCommonModes);
  return mode;
}

bool isCommonMode(const std::string& mode) {
  static const std::string common[] = {defaultMode(), toUTF8(NSModalPanelRunLoopMode),
                                       toUTF8(NSEventTrackingRunLoopMode)};
  return std::find(std::begin(common), std::end(common), mode) != std::end(common);
}

// Run loops are never freed: a timer may outlive the thread that scheduled it and still ask its
// run loop to let it go.
NSRunLoop* newRunLoop(bool isMain) {
  auto* loop = static_cast<NSRunLoop*>(rt::createInstance(NSRunLoop::classObject()));
  loop->isMain_ = isMain;
  return loop;
}

}  // namespace

struct NSRunLoopClassSide {
  static id main(Class, SEL) { return NSRunLoop::main(); }
  static id current(Class, SEL) { return NSRunLoop::current(); }
};

NSRunLoop* NSRunLoop::main() {
  static NSRunLoop* const loop = newRunLoop(true);
  return loop;
}

NSRunLoop* NSRunLoop::current() {
  if (std::this_thread::get_id() == mainThread) return main();
  thread_local NSRunLoop* const loop = newRunLoop(false);
  return loop;
}

void NSRunLoop::addTimer(NSTimer* timer, NSString* mode) {
  if (!timer || !timer->isValid()) return;
  std::string modeName = mode ? toUTF8(mode) : defaultMode();
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Scheduled& entry) { return entry.timer.get() == timer; });
    if (it != timers_.end()) {
      if (std::find(it->modes.begin(), it->modes.end(), modeName) == it->modes.end())
        it->modes.push_back(modeName);
    } else {
      NSRunLoop* owner = nullptr;
      // A timer belongs to the first run loop it is added to.
      if (!timer->runLoop_.compare_exchange_strong(owner, this) && owner != this) return;
      timer->sequence_ = nextSequence_++;
      timers_.push_back({rt::Ref<NSTimer>(timer), {modeName}});
    }
  }
  wake();
}

void NSRunLoop::removeTimer(NSTimer* timer) {
  rt::Ref<NSTimer> leaving;
  std::lock_guard lock(mutex_);
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Scheduled& entry) { return entry.timer.get() == timer; });
  if (it == timers_.end()) return;
  // Released after the lock is let go: the timer may be at its last reference.
  leaving = std::move(it->timer);
  timers_.erase(it);
}

void NSRunLoop::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wakeUp_.notify_all();
}

void NSRunLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    woken_ = true;
  }
  wakeUp_.notify_all();
}

bool NSRunLoop::firesIn(const Scheduled& entry, const std::string& mode) const {
  for (const std::string& own : entry.modes)
    if (own == mode || (own == commonModes() && isCommonMode(mode))) return true;
  return false;
}

double NSRunLoop::nextFireInstant(const std::string& mode) {
  std::lock_guard lock(mutex_);
  double next = never;
  for (const Scheduled& entry : timers_)
    if (firesIn(entry, mode)) next = std::min(next, entry.timer->fireInstant());
  return next;
}

bool NSRunLoop::hasWorkFor(const std::string& mode) {
  if (isMain_ && MainDispatchQueue::hasPending()) return true;
  return nextFireInstant(mode) != never;
}

bool NSRunLoop::runPending(const std::string& mode) {
  bool ran = isMain_ && MainDispatchQueue::drain();
  double now = Clock::now();
  std::vector<rt::Ref<NSTimer>> due;
  {
    std::lock_guard lock(mutex_);
    for (const Scheduled& entry : timers_)
      if (firesIn(entry, mode) && entry.timer->fireInstant() <= now) due.push_back(entry.timer);
  }
  std::sort(due.begin(), due.end(), [](const rt::Ref<NSTimer>& a, const rt::Ref<NSTimer>& b) {
    if (a->fireInstant() != b->fireInstant()) return a->fireInstant() < b->fireInstant();
    return a->sequence_ < b->sequence_;
  });
  modeStack_.push_back(mode);
  for (const rt::Ref<NSTimer>& timer : due) {
    // An earlier action may have invalidated this timer or moved its date.
    if (timer->isValid() && timer->fireInstant() <= now) timer->fireScheduled(now);
  }
  modeStack_.pop_back();
  return ran || !due.empty();
}

void NSRunLoop::waitUntil(double instant) {
  std::unique_lock lock(mutex_);
  if (Clock::isShared()) {
    // Another process moves the shared clock and tells no one: look at it again every few
    // milliseconds, which a mapped word makes cheap.
    while (!woken_ && Clock::now() < instant) wakeUp_.wait_for(lock, sharedClockLook);
    woken_ = false;
    return;
  }
  double seconds = instant - Clock::now();
  if (seconds > 0 && !woken_) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(std::min(seconds, 86400.0)));
    wakeUp_.wait_until(lock, deadline, [this] { return woken_; });
  }
  woken_ = false;
}

void NSRunLoop::runUntil(double limit, const std::string& mode) {
  limitStack_.push_back(limit);
  struct Popped {
    std::vector<double>& stack;
    ~Popped() { stack.pop_back(); }
  } popped{limitStack_};
  auto stopped = [this] {
    std::lock_guard lock(mutex_);
    return std::exchange(stopped_, false);
  };
  for (;;) {
    if (stopped()) return;
    runPending(mode);
    if (stopped() || Clock::now() >= limit) return;
    if (isMain_ && MainDispatchQueue::hasPending()) continue;
    double next = nextFireInstant(mode);
    if (Clock::isVirtual()) {
      if (next <= limit) {
        Clock::advanceTo(next);
        continue;
      }
      if (limit < NSDate::distantFutureInterval) Clock::advanceTo(limit);
      return;
    }
    waitUntil(std::min(next, limit));
  }
}

double NSRunLoop::enclosingLimit() const {
  return limitStack_.empty() ? NSDate::distantFutureInterval : limitStack_.back();
}

void NSRunLoop::runFor(NSTimeInterval seconds) {
  runUntil(Clock::now() + seconds, defaultMode());
}

bool NSRunLoop::runOnce(double limit, const std::string& mode) {
  if (runPending(mode)) return true;
  if (!hasWorkFor(mode) && (Clock::isVirtual() || !isMain_)) return false;
  double until = std::min(nextFireInstant(mode), limit);
  if (Clock::isVirtual())
    Clock::advanceTo(until);
  else
    waitUntil(until);
  runPending(mode);
  return true;
}

void NSRunLoop::runUntilDate(NSDate* limit) {
  runUntil(intervalOf(limit, Clock::now()), defaultMode());
}

BOOL NSRunLoop::runModeBeforeDate(NSString* mode, NSDate* limit) {
  return runOnce(intervalOf(limit, Clock::now()), mode ? toUTF8(mode) : defaultMode());
}

NSString* NSRunLoop::currentMode() const {
  if (modeStack_.empty()) return nil;
  return autoreleased(NSString::make(modeStack_.back()));
}

DEFERRO_IMPLEMENT(NSRunLoop, NSObject) {
  c.method<&NSRunLoop::addTimer>(sel::addTimer_forMode)
      .method<&NSRunLoop::runUntilDate>(sel::runUntilDate)
      .method<&NSRunLoop::runModeBeforeDate>(sel::runMode_beforeDate)
      .method<&NSRunLoop::currentMode>(sel::currentMode);
  c.classMethod<&NSRunLoopClassSide::main>(sel::mainRunLoop)
      .classMethod<&NSRunLoopClassSide::current>(sel::currentRunLoop);
}
