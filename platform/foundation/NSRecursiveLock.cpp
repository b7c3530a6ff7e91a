#include "platform/foundation/NSRecursiveLock.h"

#include "platform/foundation/FoundationSelectors.h"

void NSRecursiveLock::lock() {
  mutex_.lock();
}
void NSRecursiveLock::unlock() {
  mutex_.unlock();
}
BOOL NSRecursiveLock::tryLock() {
  return mutex_.try_lock();
}

DEFERRO_IMPLEMENT(NSRecursiveLock, NSObject) {
  c.method<&NSRecursiveLock::lock>(sel::lock)
      .method<&NSRecursiveLock::unlock>(sel::unlock)
      .method<&NSRecursiveLock::tryLock>(sel::tryLock);
}
