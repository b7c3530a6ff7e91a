#include "platform/foundation/NSRecursiveLock.h"

void NSRecursiveLock::lock() { mutex_.lock(); }
void NSRecursiveLock::unlock() { mutex_.unlock(); }
BOOL NSRecursiveLock::tryLock() { return mutex_.try_lock(); }

DEFERRO_IMPLEMENT(NSRecursiveLock, NSObject) {
  c.method<&NSRecursiveLock::lock>("lock")
      .method<&NSRecursiveLock::unlock>("unlock")
      .method<&NSRecursiveLock::tryLock>("tryLock");
}
