// A thread's run loop: fires the timers scheduled on it in the order of their fire dates (ties in
// the order they were scheduled) and, on the main thread, runs the blocks of the main queue. On a
// virtual clock a run jumps the clock from one timer to the next and never sleeps; on a shared
// clock it waits in real time, as on the real clock, until the clock file's instant reaches the
// next timer.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Objc.h"

struct NSString;
struct NSTimer;

extern NSString* const NSDefaultRunLoopMode;
extern NSString* const NSRunLoopCommonModes;
extern NSString* const NSModalPanelRunLoopMode;
extern NSString* const NSEventTrackingRunLoopMode;

struct NSRunLoop : NSObject {
  DEFERRO_OBJECT(NSRunLoop, NSObject);

  static NSRunLoop* main();
  static NSRunLoop* current();

  void addTimer(NSTimer* timer, NSString* mode);
  void removeTimer(NSTimer* timer);
  // Wakes a run that waits on the real clock, so that it looks at its work again.
  void wake();
  // Ends the run that runs (after the work it is doing), or else the next one as soon as it
  // starts; from any thread.
  void stop();

  // Runs in `mode` until the clock reaches `limit` (seconds since 2001) or stop() is called; on a
  // virtual clock it ends with the clock at `limit`, unless `limit` is the distant future.
  void runUntil(double limit, const std::string& mode);
  void runFor(NSTimeInterval seconds);
  // Does what is due now, without waiting; whether anything ran.
  bool runPending(const std::string& mode);
  // One pass: what is due, or else waits (jumps, on a virtual clock) for the next timer up to
  // `limit` and fires it; false when there is nothing that could ever run.
  bool runOnce(double limit, const std::string& mode);
  // The limit of the innermost runUntil in progress on this loop; the distant future when none
  // runs or it has none. A nested run that waits without a limit of its own (a modal run waiting
  // for a person) moves a virtual clock no further than this.
  double enclosingLimit() const;

  void runUntilDate(NSDate* limit);
  BOOL runModeBeforeDate(NSString* mode, NSDate* limit);
  NSString* currentMode() const;

  struct Scheduled {
    rt::Ref<NSTimer> timer;
    std::vector<std::string> modes;
  };

  bool firesIn(const Scheduled& entry, const std::string& mode) const;
  // The earliest fire date among timers for `mode`, or infinity.
  double nextFireInstant(const std::string& mode);
  bool hasWorkFor(const std::string& mode);
  void waitUntil(double instant);

  bool isMain_ = false;
  std::mutex mutex_;
  std::condition_variable wakeUp_;
  bool woken_ = false;
  bool stopped_ = false;
  std::vector<Scheduled> timers_;
  std::uint64_t nextSequence_ = 1;
  std::vector<std::string> modeStack_;
  std::vector<double> limitStack_;
};

struct NSDate;
struct NSString;
struct NSTimer;

namespace sel {
inline constexpr rt::Selector<"addTimer:forMode:", void(NSTimer*, NSString*)> addTimer_forMode;
inline constexpr rt::Selector<"currentMode", NSString*()> currentMode;
inline constexpr rt::Selector<"currentRunLoop", id()> currentRunLoop;
inline constexpr rt::Selector<"mainRunLoop", id()> mainRunLoop;
inline constexpr rt::Selector<"runMode:beforeDate:", BOOL(NSString*, NSDate*)> runMode_beforeDate;
inline constexpr rt::Selector<"runUntilDate:", void(NSDate*)> runUntilDate;
}  // namespace sel
