// A timer: sends its action to its target at its fire date, once or every interval, while it is
// scheduled on a run loop. It holds its target and user info until it is invalidated.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Objc.h"

struct NSRunLoop;

struct NSTimer : NSObject {
  DEFERRO_OBJECT(NSTimer, NSObject);

  // The action is sent with the timer as its argument when the selector takes one.
  static rt::Ref<NSTimer> make(NSTimeInterval interval, id target, SEL selector, id userInfo,
                               BOOL repeats);
  // For C++ callers: the timer runs `action` in place of a message.
  static rt::Ref<NSTimer> make(NSTimeInterval interval, BOOL repeats,
                               std::function<void(NSTimer*)> action);

  double fireInstant() const { return fireInstant_.load(std::memory_order_acquire); }

  void invalidate();
  BOOL isValid() const { return valid_.load(std::memory_order_acquire); }
  NSDate* fireDate() const;
  void setFireDate(NSDate* date);
  NSTimeInterval timeInterval() const { return repeats_ ? interval_ : 0; }
  id userInfo() const;
  // Runs the action now, outside the schedule; a one-shot timer is spent by it.
  void fire();

  // The run loop's part: runs the action for the fire date that has come, then sets the next
  // fire date of a repeating timer after `now` or invalidates a one-shot timer.
  void fireScheduled(double now);

  void runAction();
  void setUp(NSTimeInterval interval, BOOL repeats);

  std::atomic<double> fireInstant_{0};
  NSTimeInterval interval_ = 0;
  BOOL repeats_ = NO;
  std::atomic<bool> valid_{true};
  std::uint64_t sequence_ = 0;  // order of scheduling, which breaks ties between fire dates
  std::atomic<NSRunLoop*> runLoop_{nullptr};  // where it is scheduled; run loops live for ever

  mutable std::mutex mutex_;
  rt::Ref<NSObject> target_;
  SEL selector_ = nullptr;
  rt::Ref<NSObject> userInfo_;
  std::function<void(NSTimer*)> action_;
};

struct NSDate;

namespace sel {
inline constexpr rt::Selector<"fire", void()> fire;
inline constexpr rt::Selector<"fireDate", NSDate*()> fireDate;
inline constexpr rt::Selector<"initWithFireDate:interval:target:selector:userInfo:repeats:",
                              id(NSDate*, double, id, SEL, id, BOOL)>
    initWithFireDate_interval_target_selector_userInfo_repeats;
inline constexpr rt::Selector<"invalidate", void()> invalidate;
inline constexpr rt::Selector<"isValid", BOOL()> isValid;
inline constexpr rt::Selector<"scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:",
                              id(double, id, SEL, id, BOOL)>
    scheduledTimerWithTimeInterval_target_selector_userInfo_repeats;
inline constexpr rt::Selector<"setFireDate:", void(NSDate*)> setFireDate;
inline constexpr rt::Selector<"timerWithTimeInterval:target:selector:userInfo:repeats:",
                              id(double, id, SEL, id, BOOL)>
    timerWithTimeInterval_target_selector_userInfo_repeats;
}  // namespace sel
