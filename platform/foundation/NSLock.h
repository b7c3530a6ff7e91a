// A mutual-exclusion lock that the platform's code and the plug-in can share by message; it
// also fits std::lock_guard.
#pragma once

#include <mutex>

#include "platform/runtime/Objc.h"

struct NSLock : NSObject {
  DEFERRO_OBJECT(NSLock, NSObject);

  void lock();
  void unlock();
  BOOL tryLock();

 private:
  std::mutex mutex_;
};
