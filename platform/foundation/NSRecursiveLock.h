// A lock that the thread holding it may take again, released after as many unlocks; it also
// fits std::lock_guard.
#pragma once

#include <mutex>

#include "platform/runtime/Objc.h"

struct NSRecursiveLock : NSObject {
  DEFERRO_OBJECT(NSRecursiveLock, NSObject);

  void lock();
  void unlock();
  BOOL tryLock();

 private:
  std::recursive_mutex mutex_;
};
